// The network files and the write stage's results, byte for byte.
#include "netcomp/network_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "netcomp/runner_arguments.h"
#include "netcomp/testing/test_pack.h"
#include "netcomp/word_output.h"
#include "testutil/file_words.h"
#include "testutil/temp_dir.h"

namespace vrz::netcomp {
namespace {

using testing::LoadedEngine;
using testing::PackRecipe;
using testutil::file_words;
using testutil::read_file;
using testutil::TempDir;

// A word takes values from -32768 to 65535, signed and unsigned alike, so -1 and 65535 give the
// same two bytes. A value one beyond either end must return -1 and leave the file empty.
TEST(WriteWord, RangeAndByteOrder) {
  const struct {
    std::int64_t value;
    bool low_byte_first;
    int result;
    // A case whose first byte is zero gives its length, since a plain literal would end there and
    // make an empty string.
    std::string bytes;
  } cases[] = {
      {0x1234, true, 0, "\x34\x12"}, {0x1234, false, 0, "\x12\x34"},
      {-1, true, 0, "\xFF\xFF"},     {-32768, true, 0, std::string("\x00\x80", 2)},
      {65535, false, 0, "\xFF\xFF"}, {0xFFFE, true, 0, "\xFE\xFF"},
      {65536, true, -1, ""},         {-32769, false, -1, ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.file("word.bin");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(write_word(file, c.value, c.low_byte_first), c.result) << c.value;
    // Closing flushes the buffered bytes; read before that, the file could still look empty.
    std::fclose(file);
    EXPECT_EQ(read_file(path), c.bytes) << c.value;
  }
}

// 'start(x). x ---> A .' with silence, two streams and A of two phones.
TEST(NetworkFiles, OneWordGrammarWordForWordInBothByteOrders) {
  // Position 0 is word 1. The 8 header words and 4 table entries put the start list at 11, and the
  // two lists of 4 words lead to 15 and 19. The records take 4, 4, 3 and 5 words, so they begin at
  // 19, 23, 27 and 30 and end at 35, the value of word 0. Word 1 is 2 streams times 3 triphones.
  const std::vector<std::uint16_t> network = {
      35, 6,          4, 2, 2, 3, 11, 15, 19, 23, 27, 30,  // header and record positions
      0,  2,          2, 3,                                // start record
      0,  2,          0, 1,                                // final record
      0,  0x8000 + 1, 0, 0,                                // silence of the end place
      2,  0x8000 + 1, 0, 1,                                // A's second phone, word 1
      1,  1,          1,                                   // A's first phone
      0,  0x8000 + 2, 2, 3, 0};                            // silence of the start place
  for (const Endian byte_order : {Endian::kLittle, Endian::kBig}) {
    LoadedEngine loaded(PackRecipe{40, {"A q4 q9"}}, byte_order);
    ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> A ."),
              ExpandResult::kExpanded);
    TempDir out;
    ASSERT_EQ(loaded.engine.write_network_files(out.path().string()), WriteResult::kWritten);
    const std::uint16_t low_byte_first = byte_order == Endian::kLittle ? 1 : 0;
    EXPECT_EQ(file_words(out.file("boot5501.bin"), byte_order), network) << low_byte_first;
    // A line's place is the word number used in the records: 0 is the silence, 1 is A.
    EXPECT_EQ(read_file(out.file("boot5502.bin")), "_SIL\nA\n");
    // Indexed by triphone number: the silence records name triphone 0, whose phone is 255.
    EXPECT_EQ(file_words(out.file("boot5503.bin"), byte_order),
              (std::vector<std::uint16_t>{255, 4, 9}));
    EXPECT_EQ(file_words(out.file("boot5516.bin"), byte_order),
              (std::vector<std::uint16_t>{0, 0, low_byte_first}));
  }
  // The byte orders differ byte for byte: 35 is 0x23, 0x00 low byte first.
  LoadedEngine loaded(PackRecipe{40, {"A q4 q9"}}, Endian::kLittle);
  ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> A ."),
            ExpandResult::kExpanded);
  TempDir out;
  ASSERT_EQ(loaded.engine.write_network_files(out.path().string()), WriteResult::kWritten);
  // Compared as raw bytes, because the loop above reads the words back in the pack's own order and
  // expects the same list for both.
  EXPECT_EQ(read_file(out.file("boot5501.bin")).substr(0, 4), std::string("\x23\x00\x06\x00", 4));
}

TEST(NetworkFiles, SwitchFileCutsTheSwitchesToSixteenBits) {
  TempDir out;
  ASSERT_TRUE(write_switch_file(out.path().string(), {0x12345, -1, 1}, true));
  // 0x12345 loses its leading 1, and -1 becomes 0xFFFF.
  EXPECT_EQ(file_words(out.file("boot5516.bin")),
            (std::vector<std::uint16_t>{0x2345, 0xFFFF, 1}));
  // The byte-order flag is not cut, so a number above 65535 fails the write.
  EXPECT_FALSE(write_switch_file(out.path().string(), {0, 0, 70000}, true));
}

TEST(NetworkFiles, WriteStageResults) {
  const struct {
    std::string name;
    std::string model;
    // The first flag tells that means were written as bytes, the second that variances were; a
    // model with byte_means or byte_variances needs the matching one.
    ByteVectors byte_vectors;
    bool missing_dir;
    WriteResult result;
  } cases[] = {
      {"front end's values", "trees no\n", {false, false}, false, WriteResult::kWritten},
      {"byte means need byte means written", "trees no\nbyte_means yes\nmean_offset no\n",
       {false, true}, false, WriteResult::kNeedsNormalisation},
      {"byte variances need byte variances written", "trees no\nbyte_variances yes\n",
       {true, false}, false, WriteResult::kNeedsNormalisation},
      {"byte means written as bytes", "trees no\nbyte_means yes\nmean_offset no\n",
       {true, false}, false, WriteResult::kWritten},
      {"conversion without dim.bin", "trees no\n", {true, false}, false, WriteResult::kFailed},
      {"no output directory", "trees no\n", {false, false}, true, WriteResult::kFailed},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, {"A q4 q9"}, c.model});
    ASSERT_EQ(loaded.load_result, language::LoadResult::kLoaded) << c.name;
    ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> A ."),
              ExpandResult::kExpanded)
        << c.name;
    TempDir out;
    const std::string dir = c.missing_dir ? out.file("none") : out.path().string();
    EXPECT_EQ(loaded.engine.write_network_files(dir, c.byte_vectors), c.result)
        << c.name;
    // The refusal has to come before a file is created, so the directory stays empty; failed
    // writes are not held to that here.
    if (c.result == WriteResult::kNeedsNormalisation) {
      EXPECT_TRUE(std::filesystem::is_empty(out.path())) << c.name;
    }
  }
}

// A chain of words: rules that double each other, one for each set bit of
// count, so a short text makes count one-phone words in a row.
std::string chain_grammar(unsigned count) {
  // For count 5, bits 2 and 0 give 'x ---> Wc Wa', where Wc stands for four words and Wa for one.
  // Count must be 1 to 65535: 0 would leave the rule without words, and bits above 15 are ignored.
  std::string text = "start(x). x --->";
  for (int bit = 15; bit >= 0; --bit) {
    if ((count >> bit & 1u) != 0) text += std::string(" W") + char('a' + bit);
  }
  text += " . Wa ---> A .";
  // The doubling rules are written whether count uses them or not: Wb is two Wa, and so on up to
  // Wp with 32768 words.
  for (int bit = 1; bit <= 15; ++bit) {
    text += std::string(" W") + char('a' + bit) + " ---> W" + char('a' + bit - 1) + " W" +
            char('a' + bit - 1) + " .";
  }
  return text;
}

// With silence, n words in a row make 2n + 1 states.
TEST(NetworkFiles, StateCountBeyondSixteenBitsFailsTheWrite) {
  // 32767 words make 65535 states, the largest count a word holds; 32768 words make 65537.
  const struct {
    unsigned words;
    WriteResult result;
  } cases[] = {{32767, WriteResult::kWritten}, {32768, WriteResult::kFailed}};
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, {"A q4"}});
    ASSERT_EQ(loaded.engine.compile_grammar(chain_grammar(c.words)),
              ExpandResult::kExpanded)
        << c.words;
    // Confirms that the grammar expands to the intended size; without that, neither result would
    // say anything about the limit.
    ASSERT_EQ(loaded.engine.expansion.states.size(), 2 * c.words + 1);
    TempDir out;
    EXPECT_EQ(loaded.engine.write_network_files(out.path().string()), c.result) << c.words;
    if (c.result == WriteResult::kWritten) {
      // Word 0 and the positions wrap at 16 bits.
      const std::vector<std::uint16_t> words = file_words(out.file("boot5501.bin"));
      EXPECT_GT(words.size(), 65537u);
      EXPECT_EQ(words[0], (words.size() - 1) & 0xFFFF);
      EXPECT_EQ(words[2], 65535);
      // The start list lies at 65542, which is stored as 6.
      EXPECT_EQ(words[6], (65535 + 7) & 0xFFFF);
    }
  }
}

// Takes the same 65537 states through the whole run: loading succeeds and is reported, then the
// failed write ends the run with 1 and the error message.
TEST(NetworkFiles, StateCountBeyondSixteenBitsIsAnOutputError) {
  TempDir dir;
  const std::string pack = testing::build_pack(dir, PackRecipe{40, {"A q4"}});
  std::ostringstream out;
  EXPECT_EQ(run_argument_vector({"zadezuz", "quenda.grm", dir.file("SD"), pack, "", "1", "0", "1",
                                 "1", "0", "0", "2"},
                                chain_grammar(32768), out),
            1);
  EXPECT_EQ(out.str(), " Language files sucessfully loaded \n ! Grammar output error\n");
}

}  // namespace
}  // namespace vrz::netcomp
