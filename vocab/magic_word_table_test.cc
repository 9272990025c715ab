/*
 * Feeds small files to the table reader and compares the whole resulting map, or the way the run
 * ends. DecodedLines encodes readable text and so checks the split into head and variants, while
 * TokenText writes raw numbers and checks their form. The last two tests expect the run to end
 * instead of returning.
 */
#include "vocab/magic_word_table.h"

#include <gtest/gtest.h>

#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_encoding.h"
#include "testutil/ended_run.h"

namespace vrz {
namespace {

using packbuild::encode_magic_word_lines;
using testutil::run_until_ended;
using testutil::TempDir;

MagicWordTable read_table_bytes(const std::string& bytes) {
  TempDir dir;
  MagicWordTable table;
  EXPECT_TRUE(read_magic_word_table(dir.write("LRS-21.bin", bytes), table));
  return table;
}

TEST(MagicWordTable, DecodedLines) {
  struct Case {
    std::vector<std::string> lines;  // as decoded
    MagicWordTable expected;
  };
  const Case cases[] = {
      {{"A B C "}, {{"A", {"B", "C"}}}},
      {{"A B C"}, {{"A", {"B"}}}},  // what follows the last blank is dropped
      {{"hallo vox "}, {{"HALLO", {"VOX"}}}},
      {{"A B ", "A C "}, {{"A", {"C"}}}},  // a later line replaces an earlier head
      {{"A  B "}, {{"A", {"", "B"}}}},     // two blanks: an empty variant
      {{"NOBLANK", "   ", ""}, {}},
      {{" A B "}, {{"A", {"B"}}}},  // a leading blank gives no head
      {{"B X ", "A Y "}, {{"A", {"Y"}}, {"B", {"X"}}}},
      {{"\xE4h\xC4 x "}, {{"\xE4H\xC4", {"X"}}}},  // only a..z change case
  };
  for (const Case& c : cases) {
    // A case needs at least one line, since the failure message reads lines[0].
    EXPECT_EQ(read_table_bytes(encode_magic_word_lines(c.lines)), c.expected) << c.lines[0];
  }
}

TEST(MagicWordTable, TokenText) {
  struct Case {
    std::string bytes;
    MagicWordTable expected;
  };
  // With offset 23, 42 gives 'A' (65) and 9 gives the blank (32); -247 and 265 both have low byte
  // 9, so they are blanks too.
  const Case cases[] = {
      {"42 9 43 9\n", {{"A", {"B"}}}},
      {"+42   -247 43 265", {{"A", {"B"}}}},  // sign, low byte, runs of blanks, no final LF
      {"\n42 9\n\n", {{"A", {}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_table_bytes(c.bytes), c.expected) << c.bytes;
}

TEST(MagicWordTable, TokenThatIsNoNumberIsFormatError) {
  TempDir dir;
  // In the second file std::getline leaves the CR on the last token, which then fails the digit
  // check; the third overflows 32 bits, and the fourth has a sign without digits.
  for (const std::string bytes : {"42 x 9\n", "42 9\r\n", "42 99999999999 9\n", "42 9 -\n"}) {
    const std::string path = dir.write("LRS-21.bin", bytes);
    MagicWordTable table;
    auto run = run_until_ended([&] { read_magic_word_table(path, table); });
    EXPECT_EQ(run.status, 16) << bytes;
    EXPECT_EQ(run.out, testutil::format_error_block(path)) << bytes;
  }
}

TEST(MagicWordTable, MissingFileEndsWithStatusTwo) {
  TempDir dir;
  const std::string path = dir.file("LRS-21.bin");
  MagicWordTable table;
  auto run = run_until_ended([&] { read_magic_word_table(path, table); });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "File : \"" + path + " \" not found\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace vrz
