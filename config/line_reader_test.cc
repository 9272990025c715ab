#include "config/line_reader.h"

#include <gtest/gtest.h>

#include "common/run_error.h"
#include "testutil/capture.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::CapturedOutput;
using testutil::TempDir;

LineList as_lines(const WordList& words) { return LineList(words.begin(), words.end()); }

LineList read_bytes(const std::string& bytes) {
  TempDir dir;
  LineList lines;
  read_logical_lines(dir.write("in.txt", bytes), InputFile::kRequired, lines);
  return lines;
}

TEST(LineReader, LogicalLines) {
  struct Case {
    std::string bytes;
    LineList expected;
  };
  const Case cases[] = {
      {"", {}},
      {"# only\n\n   \n\t\n", {}},
      {"last without line feed", {"LAST WITHOUT LINE FEED"}},
      {"  # note\n\t#x\nx # y\n", {"X # Y"}},
      {"a\r\nA\rB\r\n", {"A", "AB"}},
      {"   light on  \n", {"LIGHT ON"}},
      {"\xEF\xBB\xBF# bom\n", {"\xEF\xBB\xBF# BOM"}},
      {"a \\\\\nb \\\\\nc\n", {"A B C"}},
      {"A\\\\\nB\n", {"AB"}},
      {"x \\\\\n# y\n", {"X # Y"}},
      {"abc\\\\\\\nd\n", {"ABC\\D"}},
      {"abc\\\\", {"ABC\\\\"}},           // marked last line without line feed: no continuation
      {"abc\\\\\n", {"ABC"}},             // marked line followed only by the final line feed
      {"\\\\\n\\\\\n", {}},               // marks joining nothing
      {"\xC3\xA4z\n", {"\xC3\xA4Z"}},     // bytes above 0x7F pass unchanged
      {"a\nb \\\\\nc\nd\r\ne\n", {"A", "B C", "D", "E"}},  // joined lines among plain ones
      // Lines around the eight- and sixteen-byte steps of the line-feed search.
      {"1234567\n12345678\n123456789012345\n1234567890123456\n12345678901234567\nx",
       {"1234567", "12345678", "123456789012345", "1234567890123456", "12345678901234567", "X"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_bytes(c.bytes), c.expected) << c.bytes;
    // A word list keeps most lines where the file holds them and copies only
    // the lines it puts together: both kinds come out alike.
    TempDir dir;
    WordList words{"EARLIER"};
    read_logical_lines(dir.write("in.txt", c.bytes), InputFile::kRequired, words);
    LineList expected{"EARLIER"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(as_lines(words), expected) << c.bytes;
    WordList fresh;
    read_logical_lines(dir.path().string() + "/in.txt", InputFile::kRequired, fresh);
    EXPECT_EQ(as_lines(fresh), c.expected) << c.bytes;
  }
}

TEST(LineReader, MalformedContinuationIsErrorFour) {
  const std::string first =
      "Line break with exact two Zeilenumbruch mit exakt zwei >\\<-Zeichen am Ende "
      "(Leerzeichen beachten) in >";
  const std::string second = "Line break with two >\\<-characters at the end in >";
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"abc\\\\ \nx\n", first + "abc\\\\ <"},
      {"\\\nx\n", first + "\\<"},
      {"abc\\\nx\n", second + "abc\\<"},
      {"ok \\\\\nbad\\\nx\n", second + "bad\\<"},  // the physical line with the faulty mark
  };
  for (const Case& c : cases) {
    try {
      read_bytes(c.bytes);
      ADD_FAILURE() << "no error for " << c.bytes;
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), RunError::Kind::kError);
      EXPECT_EQ(error.exit_status(), 4);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

TEST(LineReader, MissingFiles) {
  TempDir dir;
  LineList lines;
  {
    CapturedOutput captured;
    read_logical_lines(dir.file("absent"), InputFile::kOptional, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(captured.out() + captured.err(), "");
  }
  try {
    read_logical_lines(dir.file("absent"), InputFile::kRequired, lines);
    FAIL();
  } catch (const RunError& error) {
    EXPECT_EQ(error.kind(), RunError::Kind::kInputMissing);
    EXPECT_EQ(error.exit_status(), 2);
    EXPECT_EQ(error.message(), dir.file("absent"));
  }
}

TEST(LineReader, DirectoryEndsReadingInsteadOfLooping) {
  TempDir dir;
  LineList lines;
  read_logical_lines(dir.path().string(), InputFile::kOptional, lines);
  EXPECT_TRUE(lines.empty());
}

TEST(LineReader, StripUnderscores) {
  WordList words{"A_B", "C", "_X_", "_", "D"};
  LineList compound{"OLD"};
  strip_underscores(compound, words);
  EXPECT_EQ(words, (WordList{"AB", "C", "X", "", "D"}));
  EXPECT_EQ(compound, (LineList{"AB", "X", ""}));
}

TEST(LineReader, CommentTest) {
  EXPECT_TRUE(is_comment_line("#"));
  EXPECT_TRUE(is_comment_line(" \t #x"));
  EXPECT_FALSE(is_comment_line("\v#x"));
  EXPECT_FALSE(is_comment_line("x#"));
}

// The configuration's lines with the physical line where each begins, read
// exactly as the compiler reads them; malformed continuation marks either
// end the run or are collected with their lines.
TEST(LineReader, NumberedLinesAreTheCompilersLinesWithTheirNumbers) {
  TempDir dir;
  const std::string text = "# comment\n\n  light on  \r\na \\\\\nb \\\\\nc\n\t# tab comment\nx # y\nlast\\\\";
  LineList expected;
  read_logical_lines(dir.write("c.cfg", text), InputFile::kRequired, expected);
  const NumberedLines read = read_numbered_lines(text, ContinuationFaults::kEndRun);
  EXPECT_EQ(read.lines, expected);
  EXPECT_EQ(read.line_numbers, (std::vector<std::size_t>{3, 4, 8, 9}));
  EXPECT_TRUE(read.continuation_faults.empty());

  const NumberedLines faulty = read_numbered_lines("one\\\\ \ntwo\\\nthree\n", ContinuationFaults::kCollect);
  ASSERT_EQ(faulty.continuation_faults.size(), 2u);
  EXPECT_EQ(faulty.continuation_faults[0].kind, ContinuationFault::Kind::kMarkNotAtEnd);
  EXPECT_EQ(faulty.continuation_faults[0].line, 1u);
  EXPECT_EQ(faulty.continuation_faults[1].kind, ContinuationFault::Kind::kSingleBackslash);
  EXPECT_EQ(faulty.continuation_faults[1].line, 2u);
  EXPECT_EQ(faulty.lines, (LineList{"ONE\\\\", "TWO\\", "THREE"}));
  EXPECT_THROW(read_numbered_lines("two\\\nthree\n", ContinuationFaults::kEndRun), RunError);
}

}  // namespace
}  // namespace vrz
