/*
 * Checks the settings vocabulary, the encoding of a configuration into nine codes, and the report
 * lines with their printers. The expected tables are written out by hand, so a changed word, code
 * or order in the settings table shows up as a failure. The encoding tests build a configuration
 * from lines in memory, pass it through encode_settings and look at the codes, the report lines or
 * the thrown error.
 */
#include <gtest/gtest.h>

#include "common/run_error.h"
#include "config/settings_encoding.h"
#include "config/settings_table.h"
#include "testutil/capture.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::CapturedOutput;

// Compares keys and words by position as well as by content, so reordering the table fails even
// when no code has changed.
TEST(SettingsTable, EveryKeyWordAndCode) {
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> expected = {
      {"__ROOMSIZE:", {{"9", 0}, {"8", -2}, {"7", -4}, {"6", -6}, {"5", -9}, {"4", -12},
                       {"3", -15}, {"2", -18}, {"1", -21}, {"0", -24}}},
      {"__NOISE:", {{"SILENT", 0}, {"QUIET", 1}, {"CALM", 2}, {"NOISY", 3}, {"NORMAL", 4},
                    {"TALKING", 5}, {"LOUD", 6}, {"HEAVY", 7}, {"EXTREME", 8}}},
      {"__CONFIRMTIME:", {{"FAST", 0}, {"MODERATE", 5}, {"MEDIUM", 10}, {"SLOW", 15},
                          {"PARALYZED", 20}}},
      {"__CONFIRMSOUND:", {{"YES", 1}, {"NO", 0}}},
      {"__EXECSOUND:", {{"YES", 1}, {"NO", 0}}},
      {"__DYNAMIC:", {{"OFF", 128}, {"MINIMAL", 6}, {"MEDIUM", 3}, {"HIGH", 2}, {"MAXIMAL", 1}}},
      {"__SPEAKERQUALITY_COMMANDS:", {{"EVERYTHING", 0}, {"VERYLOW", 1}, {"LOW", 2},
                                      {"MEDIUM", 3}, {"HIGH", 4}, {"VERYHIGH", 5}, {"EXACT", 6}}},
      {"__SPEAKERQUALITY_ACTIVATION:", {{"EVERYTHING", 0}, {"VERYLOW", 1}, {"LOW", 2},
                                        {"MEDIUM", 3}, {"HIGH", 4}, {"VERYHIGH", 5}, {"EXACT", 6}}},
      {"__DISPLAY:", {{"NOTHING", 0}, {"MINIMAL", 1}, {"STANDARD", 2}}},
  };
  // An assertion that stops the test here, because the loop below indexes setting_keys() by the
  // expected count.
  ASSERT_EQ(SettingsTable::setting_keys().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string& key = expected[i].first;
    EXPECT_EQ(SettingsTable::setting_keys()[i], key);
    std::vector<std::string> words;
    for (const auto& [word, code] : expected[i].second) {
      words.push_back(word);
      EXPECT_EQ(SettingsTable::setting_code(key, word), code) << key << " " << word;
    }
    EXPECT_EQ(SettingsTable::allowed_words(key), words);
  }
}

// Command numbers run from 1 to 40 and are written without leading zeros, so both 41 and 01 are
// refused. __FUZZY: is known, yet it is not a setting key.
TEST(SettingsTable, OtherKeys) {
  EXPECT_TRUE(SettingsTable::is_other_key("__COMMAND40:"));
  EXPECT_TRUE(SettingsTable::is_other_key("__COMMAND1:"));
  EXPECT_TRUE(SettingsTable::is_other_key("__MAGIC WORD:"));
  EXPECT_TRUE(SettingsTable::is_other_key("__FUZZY:"));
  EXPECT_FALSE(SettingsTable::is_other_key("__COMMAND41:"));
  EXPECT_FALSE(SettingsTable::is_other_key("__COMMAND0:"));
  EXPECT_FALSE(SettingsTable::is_other_key("__COMMAND01:"));
  EXPECT_FALSE(SettingsTable::is_other_key("__MAGIC_WORD:"));
  EXPECT_FALSE(SettingsTable::is_setting_key("__FUZZY:"));
}

TEST(SettingsEncoding, DefaultsAndReportLines) {
  SettingsTable settings;
  EncodedSettings codes =
      encode_settings(Configuration::from_lines({"__MAGIC WORD:", "COMPUTER"}), settings);
  // Only the magic word is configured, so each code comes from a default: room size 4 gives -12,
  // NORMAL gives 4 and MINIMAL gives 6.
  EXPECT_EQ(codes, (EncodedSettings{-12, 4, 0, 1, 1, 6, 1, 3, 2}));
  ASSERT_EQ(settings.user_settings_lines.size(), 9u);
  // The key has 11 characters, so 19 blanks fill it up to column 30 before the word.
  EXPECT_EQ(settings.user_settings_lines[0], "__ROOMSIZE:                   4");
  EXPECT_EQ(settings.user_settings_lines[7], "__SPEAKERQUALITY_ACTIVATION:  MEDIUM");
  EXPECT_EQ(settings.user_settings_lines[8], "__DISPLAY:                    STANDARD");
}

TEST(SettingsEncoding, ConfiguredValues) {
  SettingsTable settings;
  EncodedSettings codes = encode_settings(
      Configuration::from_lines({"__ROOMSIZE:", "9", "__DYNAMIC:", "OFF", "__NOISE:", "QUIET",
                                 "__FUZZY:", "NOTE: __X", "__NOISE", "__COMMAND40:"}),
      settings);
  // Positions 0, 1 and 5 carry the configured 9, QUIET and OFF as 0, 1 and 128; the other six keep
  // their defaults. The settings may come in any order in the configuration, and the lines after
  // __FUZZY: raise no error here.
  EXPECT_EQ(codes, (EncodedSettings{0, 1, 0, 1, 1, 128, 1, 3, 2}));
  EXPECT_EQ(settings.user_settings_lines[5], "__DYNAMIC:                    OFF");
}

TEST(SettingsEncoding, ErrorsEleven) {
  struct Case {
    LineList lines;
    std::string message;
  };
  // The first six cases fail on the key and the last two on the value. In the last one the line
  // after __NOISE: QUIET is taken as the value, even though that line is itself a key.
  const Case cases[] = {
      {{"__VOLUME:", "3"}, "Unkown Option or Keyword >__VOLUME:<"},
      {{"__NOISE : QUIET"}, "Unkown Option or Keyword >__NOISE : QUIET<"},
      {{"__MAGIC_WORD:"}, "Unkown Option or Keyword >__MAGIC_WORD:<"},
      {{":__X"}, "Unkown Option or Keyword >:__X<"},
      {{"__BLAH"}, "Unkown Option or Keyword >__BLAH<"},
      {{"__COMMAND41:"}, "Unkown Option or Keyword >__COMMAND41:<"},
      {{"__ROOMSIZE:", "10"}, "Value is not valid >10< of Option key >__ROOMSIZE:<"},
      {{"__NOISE: QUIET", "__DISPLAY:"}, "Value is not valid >__DISPLAY:< of Option key >__NOISE:<"},
  };
  for (const Case& c : cases) {
    SettingsTable settings;
    try {
      encode_settings(Configuration::from_lines(c.lines), settings);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.message;
    } catch (const RunError& error) {
      EXPECT_EQ(error.exit_status(), 11);
      EXPECT_EQ(error.message(), c.message);
    }
  }
}

TEST(SettingsEncoding, RecognitionLinesAndPrinters) {
  SettingsTable settings;
  // The magic word goes first because the command number is taken from the count of lines already
  // stored.
  settings.add_magic_word_line("COMPUTER");
  settings.add_command_line("      LICHT AN ");
  settings.add_command_line("      MUSIK ");
  EXPECT_EQ(settings.recognition_lines,
            (std::vector<std::string>{"MagicWord:  COMPUTER", "Command1:      LICHT AN ",
                                      "Command2:      MUSIK "}));
  testutil::TempDir dir;
  {
    // The inner block closes the stream, so the whole text is in the file before it is read back.
    std::ofstream report(dir.file("report"));
    print_recognition_lines(report, settings);
  }
  EXPECT_EQ(testutil::read_file(dir.file("report")),
            "  MagicWord:  COMPUTER\n  Command1:      LICHT AN \n  Command2:      MUSIK \n");

  // Never opened, which is the state both printers must answer with their own internal error
  // number.
  std::ofstream closed;
  for (int expected : {121, 122}) {
    try {
      expected == 121 ? print_user_settings(closed, settings) : print_recognition_lines(closed, settings);
      ADD_FAILURE() << expected;
    } catch (const RunError& error) {
      EXPECT_EQ(error.kind(), RunError::Kind::kInternal);
      EXPECT_EQ(error.exit_status(), expected);
    }
  }
}

}  // namespace
}  // namespace vrz
