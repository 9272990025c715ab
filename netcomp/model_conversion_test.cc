// The quantiser and the model conversion files.
#include "netcomp/model_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/temp_dir.h"

namespace vrz::netcomp {
namespace {

using testutil::read_file;
using testutil::TempDir;
using Words = std::vector<std::uint16_t>;

// Puts the low byte first, the order the conversion expects of its input and the order these tests
// ask of its output, so expected files can be compared as plain strings.
std::string bytes_of(const Words& words) {
  std::string bytes;
  for (const std::uint16_t word : words) {
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  return bytes;
}

// The values sit on the edges of the range: 0x3FFF doubled once is 0x7FFE, 0x1FFF doubled twice is
// 0x7FFC, and 1 needs 14 doublings to reach 0x4000.
TEST(Quantiser, ShiftBringsTheLargestValueIntoTheTopRange) {
  const struct {
    std::int32_t largest;
    std::uint16_t shift;
  } cases[] = {{0x4000, 0}, {0x7FFF, 0}, {0x3FFF, 1}, {0x2000, 1},
               {0x1FFF, 2}, {1, 14},     {0, 0},      {32768, 0}};
  for (const auto& c : cases) EXPECT_EQ(quantiser_shift(c.largest), c.shift) << c.largest;
}

// Rounding turns at half of 256: 100 drops to 0 and 200 rises to 256. At the top, 32383 (0x7E7F)
// goes down to 0x7E00 and 32511 (0x7EFF) up to 0x7F00. Anything that would round past 0x7F00 is
// held there, as is 0x4000 doubled, and the negative side stops at -0x7F00.
TEST(Quantiser, RoundsToTheHighByteWithTheSign) {
  const struct {
    std::int16_t value;
    std::uint16_t shift;
    std::int16_t quantised;
  } cases[] = {
      {100, 0, 0},          {200, 0, 256},      {-300, 0, -256},
      {0x2080, 1, 0x4100},  {32600, 0, 0x7F00}, {0x4000, 1, 0x7F00},
      {-32768, 0, -0x7F00}, {32511, 0, 0x7F00}, {32383, 0, 0x7E00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quantise(c.value, c.shift), c.quantised) << c.value << " << " << c.shift;
  }
}

TEST(Quantiser, PacksComponentsIAndIPlusDimension) {
  // Two vectors of dimension 1: component 0 needs two doublings, component 1
  // one; an all-zero or most negative component keeps shift 0.
  const QuantisedVectors quantised =
      quantise_vectors(std::vector<std::int16_t>{0x1000, -0x2000, 0x0800, 0x0100}, 2, 1);
  EXPECT_EQ(quantised.shifts, (Words{2, 1}));
  // 0x1000 shifted by 2 gives byte 0x40 and -0x2000 shifted by 1 gives 0xC0, so vector 0 is
  // 0x40C0; 0x0800 and 0x0100 become 0x20 and 0x02 with the same shifts.
  EXPECT_EQ(quantised.words, (Words{0x40C0, 0x2002}));
  const QuantisedVectors extremes =
      quantise_vectors(std::vector<std::int16_t>{0, -32768, 0, 5}, 2, 1);
  EXPECT_EQ(extremes.shifts, (Words{0, 0}));
  // The low byte 0x81 is -0x7F, the limit that -32768 is held to; 5 rounds to 0.
  EXPECT_EQ(extremes.words, (Words{0x0081, 0x0000}));
}

TEST(ModelConversion, WritesQuantisedMeansAndTheirShifts) {
  const struct {
    std::string name;
    std::string scale;  // input "scale.bin"; none when empty
    int byte_variances;
    // Mean shifts fill the first half and variance shifts the second. The old second half survives
    // only when the header says the variances are bytes.
    Words scale_out;
  } cases[] = {
      {"no scale table", "", 0, {2, 1, 0, 0}},
      {"scale table, 16-bit variances", bytes_of({5, 6, 7, 8}), 0, {2, 1, 0, 0}},
      {"scale table, byte variances", bytes_of({5, 6, 7, 8}), 1, {2, 1, 7, 8}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("dim.bin", bytes_of({1}));
    // A count of 2, then two vectors of two components each. Input and output share one directory,
    // so this file is replaced by its quantised form.
    dir.write("mu.bin", bytes_of({2, 0x1000, static_cast<std::uint16_t>(-0x2000), 0x0800, 0x0100}));
    if (!c.scale.empty()) dir.write("scale.bin", c.scale);
    language::ModelHeader header;
    header.byte_variances = c.byte_variances;
    const std::string path = dir.path().string();
    ASSERT_EQ(convert_model(path, path, ByteVectors{true, false}, header, true), 0) << c.name;
    EXPECT_EQ(read_file(dir.file("mu.bin")), bytes_of({2, 0x40C0, 0x2002})) << c.name;
    EXPECT_EQ(read_file(dir.file("scale.bin")), bytes_of(c.scale_out)) << c.name;
  }
}

// The short "mu.bin" announces two vectors of two components but holds three words after the
// count; the short "scale.bin" has three words where dimension 1 takes four.
TEST(ModelConversion, MissingOrShortInputFails) {
  const struct {
    std::string name;
    std::string dim;
    std::string mu;
    std::string scale;
  } cases[] = {
      {"no dim.bin", "", bytes_of({0}), ""},
      {"dimension 0", bytes_of({0}), bytes_of({0}), ""},
      {"no mu.bin", bytes_of({1}), "", ""},
      {"short mu.bin", bytes_of({1}), bytes_of({2, 1, 2, 3}), ""},
      {"short scale.bin", bytes_of({1}), bytes_of({0}), bytes_of({1, 2, 3})},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (!c.dim.empty()) dir.write("dim.bin", c.dim);
    if (!c.mu.empty()) dir.write("mu.bin", c.mu);
    if (!c.scale.empty()) dir.write("scale.bin", c.scale);
    const std::string path = dir.path().string();
    EXPECT_EQ(convert_model(path, path, ByteVectors{true, false}, language::ModelHeader(), true), 1) << c.name;
  }
}

}  // namespace
}  // namespace vrz::netcomp
