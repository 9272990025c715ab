// The list of labelled recordings: what a good list gives, each line that
// would make a recording count against words nobody meant is reported with
// its number, and a list too large to be one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listen/recording_list.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// An accepted list gives no messages, so a comparison with expected problems fails plainly instead
// of throwing.
std::vector<std::string> messages(const RecordingList& list) {
  std::vector<std::string> texts;
  if (const auto* problems = std::get_if<ListProblems>(&list)) {
    for (const ListProblem& problem : problems->reported) texts.push_back(problem.message());
  }
  return texts;
}

TEST(RecordingList, EachLineGivesAFileFromTheListsFolderAndTheWordsInUpperCase) {
  const std::string text =
      "# kitchen, evening\n"
      "computer-1.wav\tcomputer\n"
      "\n"
      "   \n"
      "lights/on.flac\tLights  on \r\n"
      "/abs/radio.wav\t\n"
      "with space.wav\t good  night\n"
      "last.wav\tplay music";  // no newline at the end
  const RecordingList list = parse_recording_list(text, "list.tsv", "sets");
  // The streamed text is evaluated only when the assertion fails; the list then holds problems,
  // and at least one of them is reported, so front() has an element.
  ASSERT_TRUE(std::holds_alternative<std::vector<LabelledRecording>>(list))
      << messages(list).front();
  const auto& recordings = std::get<std::vector<LabelledRecording>>(list);
  // The comment and the two blank lines take numbers 1, 3 and 4, which is why the recordings start
  // at 2 and go on at 5. The fifth line also has a double blank, a trailing blank and a carriage
  // return, none of which may reach the words.
  const struct {
    std::string file;
    std::vector<std::string> words;
    std::size_t line;
  } expected[] = {
      {"sets/computer-1.wav", {"COMPUTER"}, 2},
      {"sets/lights/on.flac", {"LIGHTS", "ON"}, 5},
      {"/abs/radio.wav", {}, 6},
      {"sets/with space.wav", {"GOOD", "NIGHT"}, 7},
      {"sets/last.wav", {"PLAY", "MUSIC"}, 8},
  };
  // This must stop the test on a mismatch, since the loop indexes the expected table by the
  // recordings' count.
  ASSERT_EQ(recordings.size(), std::size(expected));
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    EXPECT_EQ(recordings[i].file, expected[i].file);
    EXPECT_EQ(recordings[i].words, expected[i].words) << expected[i].file;
    EXPECT_EQ(recordings[i].line, expected[i].line) << expected[i].file;
  }
}

TEST(RecordingList, LinesNotOfTheFormAreReportedWithTheirNumbers) {
  // The s suffix makes a std::string of the joined literals with their full length; without it the
  // text would end at the NUL byte. The last line has 9 + 4096 bytes, so it is over the limit.
  const std::string text = "good.wav\tcomputer\n"
                           "no-tab.wav computer\n"
                           "listener.wav\tLIGHTS ON\tcommand 1\n"
                           "\tlights on\n"
                           "nul.wav\tlights\0on\n"s
                           + "long.wav\t" + std::string(kLongestListLine, 'A') + "\n";
  const std::vector<std::string> expected = {
      "l.tsv:2: has no tab between the file and the words spoken (FILE<TAB>WORDS)",
      "l.tsv:3: has more than one tab (FILE<TAB>WORDS)",
      "l.tsv:4: names no file before the tab",
      "l.tsv:5: holds a NUL byte",
      "l.tsv:6: is longer than 4096 bytes",
  };
  // Comparing the whole vector also shows that the good first line is not reported and that
  // problems keep the order of the lines.
  EXPECT_EQ(messages(parse_recording_list(text, "l.tsv", "")), expected);

  // The first problems are named, the others counted.
  std::string many;
  // Of 25 bad lines, 10 are reported and 15 counted.
  for (int i = 0; i < 25; ++i) many += "no tab\n";
  const RecordingList list = parse_recording_list(many, "l.tsv", "");
  ASSERT_TRUE(std::holds_alternative<ListProblems>(list));
  EXPECT_EQ(std::get<ListProblems>(list).reported.size(), kListProblemsReported);
  EXPECT_EQ(std::get<ListProblems>(list).more, 25 - kListProblemsReported);
}

TEST(RecordingList, ListsThatAreNoListOrTooLargeAreRefused) {
  const testutil::TempDir dir;
  std::string too_many;
  // The <= writes one line more than the limit. At 7 bytes a line the text stays near 700 kB, far
  // below the size limit, so it is the count that refuses it.
  for (std::size_t i = 0; i <= kMostListedRecordings; ++i) too_many += "a.wav\t\n";
  // The huge list is a single comment line, one byte over the limit: if it were parsed it would be
  // said to list no recording, so its message proves that the size was checked first.
  const struct {
    std::string name, bytes;  // no bytes: the path is left as the case says
    std::string what;
  } cases[] = {
      {"comments.tsv", "# nothing yet\n\n", "comments.tsv: lists no recording"},
      {"empty.tsv", "", "empty.tsv: lists no recording"},
      {"huge.tsv", std::string(kLargestRecordingList + 1, '#'),
       "huge.tsv: is larger than the 16 MiB a list of recordings may be"},
      {"many.tsv", too_many,
       "many.tsv:100001: is beyond the 100000 recordings a list may hold"},
      {"missing.tsv", "", "missing.tsv: no such file"},
  };
  for (const auto& c : cases) {
    // The empty and the missing list both have no bytes here, so the name tells which file is not
    // to be written.
    if (c.name != "missing.tsv") dir.write(c.name, c.bytes);
    // A message starts with the path of the list that was read, so joining the folder to the
    // expected text gives the whole message.
    EXPECT_EQ(messages(read_recording_list(dir.file(c.name))),
              std::vector<std::string>{(dir.path() / c.what).string()});
  }
  EXPECT_EQ(messages(read_recording_list(dir.path().string())),
            std::vector<std::string>{dir.path().string() + ": is a directory, not a list of recordings"});
}

TEST(RecordingList, ARelativeFileIsTakenFromTheFolderOfTheListRead) {
  const testutil::TempDir dir;
  fs::create_directory(dir.path() / "set");
  const std::string list = dir.write("set/list.tsv", "a.wav\tcomputer\n");
  const RecordingList read = read_recording_list(list);
  ASSERT_TRUE(std::holds_alternative<std::vector<LabelledRecording>>(read));
  // The list lies in a subfolder, so the result shows that the file is taken from there and not
  // from the working directory.
  EXPECT_EQ(std::get<std::vector<LabelledRecording>>(read).front().file,
            (dir.path() / "set" / "a.wav").string());
}

}  // namespace
}  // namespace vrz::listen
