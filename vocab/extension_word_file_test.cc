/*
 * Tests how extension word files are decoded and split into words and values. Readable lines are
 * encoded with the pack builder's own encoder, while raw number text is used where the encoding
 * itself is tested. Failing inputs run under run_until_ended, so that the exit status and the
 * message can be compared.
 */
#include "vocab/extension_word_file.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_encoding.h"
#include "testutil/ended_run.h"

namespace vrz {
namespace {

using packbuild::encode_extension_word_lines;
using testutil::run_until_ended;
using testutil::TempDir;
using Values = std::map<std::string, std::int32_t>;
using Words = std::vector<std::string>;

// For inputs that decode without error: writes the bytes to a file and reads it with the marker
// "@END".
ExtensionWordFile read_bytes(const std::string& bytes) {
  TempDir dir;
  ExtensionWordFile content;
  EXPECT_TRUE(read_extension_word_file(content.words, content.values,
                                       dir.write("LRS-44.bin", bytes), "@END"));
  return content;
}

TEST(ExtensionWordFile, DecodedLines) {
  struct Case {
    Words lines;  // as decoded
    Words words;
    Values values;
  };
  // The marker is compared exactly, so "@end" is an ordinary word. In the value part further
  // blanks vanish, which turns "DREI 1 2" into 12, and the number may carry either sign.
  const Case cases[] = {
      {{"EINS", "ZWEI", "@END", "EINS 1", "ZWEI 2"}, {"EINS", "ZWEI"}, {{"EINS", 1}, {"ZWEI", 2}}},
      {{"EINS", "|", "(", "EINS", ")"}, {"EINS", "|", "(", "EINS", ")"}, {}},  // no value part
      {{"@END", "ZWEI  2", "DREI 1 2", "VIER -4", "FUENF +5"},
       {},
       {{"ZWEI", 2}, {"DREI", 12}, {"VIER", -4}, {"FUENF", 5}}},
      // Empty lines are skipped but count for the offset; a second marker is skipped.
      {{"", "EINS", "", "@END", "", "EINS 1", "@END", "ZWEI 2"}, {"EINS"}, {{"EINS", 1}, {"ZWEI", 2}}},
      {{"@end", "@END", " 5", "@END 9"}, {"@end"}, {}},  // an empty value word adds nothing
  };
  for (const Case& c : cases) {
    ExtensionWordFile content = read_bytes(encode_extension_word_lines(c.lines));
    EXPECT_EQ(content.words, c.words) << c.lines[0];
    EXPECT_EQ(content.values, c.values) << c.lines[0];
  }
}

TEST(ExtensionWordFile, LineOffsetGrowsByOnePerLine) {
  // The same token on two lines decodes to neighbouring characters; the
  // offset wraps to 0 on line 251.
  EXPECT_EQ(read_bytes("60\n60").words, (Words{"A", "B"}));
  EXPECT_EQ(read_bytes(std::string(251, '\n') + "65\n").words, Words{"A"});
  // Decoding works modulo 256: -196 + 5 = -191, and adding 256 gives 65, again A.
  EXPECT_EQ(read_bytes("60 -196\n").words, Words{"AA"});
}

TEST(ExtensionWordFile, MalformedLinesAreFormatErrors) {
  // Apart from the first case, the value line fails on its number: missing, not decimal, followed
  // by a letter, too large for 32 bits, or a sign alone.
  const Words cases[] = {
      {"EINS ZWEI", "@END"},      // blank in the word part, first line
      {"EINS", "@END", "EINS"},   // value line without a number
      {"@END", "EINS x"},
      {"@END", "EINS 1x"},
      {"@END", "EINS 99999999999"},
      {"@END", "EINS -"},
  };
  TempDir dir;
  for (const Words& lines : cases) {
    const std::string path = dir.write("LRS-44.bin", encode_extension_word_lines(lines));
    ExtensionWordFile content;
    auto run = run_until_ended(
        [&] { read_extension_word_file(content.words, content.values, path, "@END"); });
    EXPECT_EQ(run.status, 16) << lines.back();
    EXPECT_EQ(run.out, testutil::format_error_block(path)) << lines.back();
  }
  // These fail as tokens, before there is any decoded text. getline removes only the newline, so
  // "60\r" keeps its carriage return and is not an integer.
  for (const std::string bytes : {"60 x\n", "60\r\n", "6 0 1.5\n"}) {  // token text
    const std::string path = dir.write("LRS-44.bin", bytes);
    ExtensionWordFile content;
    auto run = run_until_ended(
        [&] { read_extension_word_file(content.words, content.values, path, "@END"); });
    EXPECT_EQ(run.status, 16) << bytes;
  }
}

TEST(ExtensionWordFile, DuplicateValueWordIsInternalError114) {
  TempDir dir;
  // Both value lines are well formed on their own; the second fails only because EINS already has
  // a value.
  const std::string path =
      dir.write("LRS-44.bin", encode_extension_word_lines({"@END", "EINS 1", "EINS 2"}));
  ExtensionWordFile content;
  auto run = run_until_ended(
      [&] { read_extension_word_file(content.words, content.values, path, "@END"); });
  EXPECT_EQ(run.status, 114);
  EXPECT_EQ(run.out, testutil::internal_error_block(114));
}

TEST(ExtensionWordFile, MissingFileEndsWithStatusTwo) {
  TempDir dir;
  // dir.file only names a path and creates nothing there.
  const std::string path = dir.file("LRS-44.bin");
  ExtensionWordFile content;
  auto run =
      run_until_ended([&] { read_extension_word_file(content.words, content.values, path, "@END"); });
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "File : \"" + path + " \" not found\n");
  EXPECT_EQ(run.out, "");
}

// Only a regular file is read: a pipe would block the run, a directory has no
// lines.
TEST(ExtensionWordFile, PipeOrDirectoryIsNotFound) {
  TempDir dir;
  const std::string pipe = dir.file("LRS-44.bin");
  // Mode 0600 lets the owner read the pipe, so the refusal comes from the file type and not from
  // its permissions.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string directory = dir.file("LRS-45.bin");
  std::filesystem::create_directory(directory);
  for (const std::string& path : {pipe, directory}) {
    ExtensionWordFile content;
    auto run =
        run_until_ended([&] { read_extension_word_file(content.words, content.values, path, "@END"); });
    EXPECT_EQ(run.status, 2) << path;
    EXPECT_EQ(run.err, "File : \"" + path + " \" not found\n") << path;
  }
}

}  // namespace
}  // namespace vrz
