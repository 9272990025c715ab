/*
 * Checks the options file in steps: the settings sections and single word sections written to
 * string streams, then the whole file written over an older one, and last a path that cannot be
 * opened. The whole-file test takes its settings part from write_settings_sections itself, so the
 * wording of that part is pinned down only by the SettingsSections test.
 */
#include "options/options_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "testutil/capture.h"
#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::CapturedOutput;
using testutil::read_file;
using testutil::TempDir;

TEST(OptionsFile, SettingsSections) {
  std::ostringstream out;
  write_settings_sections(out, "VoderuRodazeze", "v2.004 (Linux Version)");
  const std::string text = out.str();
  const std::string head =
      "[Version]\n"
      "Compiler:VoderuRodazeze\n"
      "Version  :v2.004 (Linux Version)\n"
      "[__ROOMSIZE:]\n9\n8\n7\n6\n5\n4\n3\n2\n1\n0\nDEFAULT:4\n"
      "[__NOISE:]\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string display = "[__DISPLAY:]\nNOTHING\nMINIMAL\nSTANDARD\nDEFAULT:STANDARD\n";
  // The subtraction below is unsigned: with a text shorter than display it would wrap round and
  // substr would throw, so the test stops here instead.
  ASSERT_GE(text.size(), display.size());
  EXPECT_EQ(text.substr(text.size() - display.size()), display);

  // One section per setting key, in key order; none for the other keys.
  std::vector<std::string> headers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A setting word that began with a bracket would be collected as well and show up as an extra
    // header.
    if (!line.empty() && line[0] == '[') headers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "[Version]", "[__ROOMSIZE:]", "[__NOISE:]", "[__CONFIRMTIME:]",
                         "[__CONFIRMSOUND:]", "[__EXECSOUND:]", "[__DYNAMIC:]",
                         "[__SPEAKERQUALITY_COMMANDS:]", "[__SPEAKERQUALITY_ACTIVATION:]",
                         "[__DISPLAY:]"}));
}

TEST(OptionsFile, WordSectionLeavesOutOneEntryPerExcludedWord) {
  // In the second case AB is to be removed once: the first AB uses that up, LICHT passes and the
  // second AB is written. In the fourth, AB never occurs and LICHT is excluded twice but listed
  // once, so the removals left over have no effect.
  const struct {
    LineList words;
    LineList excluded;
    std::string items;
  } cases[] = {
      {{"LICHT", "AB", "AN"}, {"AB"}, "LICHT\nAN\n"},       // the stripped A_B
      {{"AB", "LICHT", "AB"}, {"AB"}, "LICHT\nAB\n"},       // a plain AB before A_B goes first
      {{"AB", "AB", "AB"}, {"AB", "AB"}, "AB\n"},
      {{"LICHT"}, {"AB", "LICHT", "LICHT"}, ""},
      {{}, {"AB"}, ""},                                     // the header stays
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    write_word_section(out, "__COMMAND:", c.words, c.excluded);
    EXPECT_EQ(out.str(), "[__COMMAND:]\n" + c.items);
  }
}

TEST(OptionsFile, WholeFileReplacesAnEarlierOne) {
  TempDir dir;
  // Old content that must be gone entirely: the comparison of the whole file fails if a single x
  // is left before or after the new text.
  const std::string path = dir.write("options.txt", std::string(5000, 'x'));
  const WordList word_list{"LICHT", "AB", "AN", "COMPUTER"};  // AB was A_B
  // This one entry takes AB out of both the command and the magic words, as each section counts
  // its removals afresh.
  const LineList compound_list{"AB"};
  const MagicWordTable magic_table{{"COMPUTER", {"KOMPUTER"}}, {"AB", {}}, {"ALEXA", {}}};
  ExtensionRegistry registry("/pack/");
  // The extension section is expected in this order, not sorted.
  registry.keys = {"NUMBERS", "COLORS"};
  registry.files = {{"NUMBERS", "N.bin"}, {"COLORS", "C.bin"}};

  CapturedOutput captured;
  testutil::PrintingSink messages;
  write_options_file(path, word_list, compound_list, magic_table, registry, "VoderuRodazeze",
                     "v2.004 (Linux Version)", messages);
  EXPECT_EQ(captured.out(), "\n Generating file for possible Options >" + path + "<\n");
  EXPECT_EQ(captured.err(), "");

  std::ostringstream settings;
  write_settings_sections(settings, "VoderuRodazeze", "v2.004 (Linux Version)");
  EXPECT_EQ(read_file(path), settings.str() +
                                 "[__COMMAND:]\nLICHT\nAN\nCOMPUTER\n"
                                 "[__MAGIC_WORD:]\nALEXA\nCOMPUTER\n"
                                 "[EXTENSIONS]\nNUMBERS\nCOLORS\n");
}

TEST(OptionsFile, UnopenablePathAnnouncesThenEndsWithStatus12) {
  TempDir dir;
  // The directory "missing" is never made, and opening a file for writing does not create
  // directories, so the open fails.
  const std::string path = dir.file("missing/options.txt");
  std::ofstream out;
  testutil::PrintingSink messages;
  auto ended = testutil::run_until_ended([&] { open_options_file(path, out, messages); });
  EXPECT_EQ(ended.status, 12);
  // The announcement is expected despite the failure, because open_options_file sends it before it
  // tests the stream.
  EXPECT_EQ(ended.out, "\n Generating file for possible Options >" + path + "<\n");
  EXPECT_EQ(ended.err, "File : \"" + path + " \" can not be opened\n");
}

}  // namespace
}  // namespace vrz
