// The configuration's parts as the compiler has always found them: keys by
// containment, the first line holding a key counting, and the quirks of the
// magic-word and command sections.
#include "config/configuration.h"

#include <gtest/gtest.h>

namespace vrz {
namespace {

using Strings = std::vector<std::string>;

// Goes through from_lines, so the line at index n has the physical number n + 1.
Configuration parsed(LineList lines) { return Configuration::from_lines(std::move(lines)); }

TEST(Configuration, SettingValueIsTheLineBelowTheFirstLineHoldingTheKey) {
  struct Case {
    LineList lines;
    std::string value;
  };
  // Text beside the key is no value: "__NOISE: QUIET" takes the line below, even though that is a
  // key itself. "__NOISE" without its colon does not hold the searched text, so the setting counts
  // as absent and its value is empty.
  const Case cases[] = {
      {{"__NOISE:", "QUIET"}, "QUIET"},
      {{"__NOISE: QUIET", "__DISPLAY:"}, "__DISPLAY:"},
      {{"X", "__NOISE:"}, ""},
      {{"__NOISE", "QUIET"}, ""},
      {{"__NOISE:", "QUIET", "__NOISE:", "LOUD"}, "QUIET"},
      {{"LIGHT __NOISE: ON", "LOUD"}, "LOUD"},
  };
  for (const Case& c : cases) EXPECT_EQ(parsed(c.lines).setting_value("__NOISE:"), c.value);
  const Configuration twice = parsed({"__NOISE:", "QUIET", "__NOISE:", "LOUD"});
  // Index 1 is the place of "__NOISE:" in the settings table's order; reordering that table would
  // break this line.
  const SettingLine& noise = twice.setting_lines()[1];
  EXPECT_EQ(noise.key, "__NOISE:");
  // Both positions are indices from 0, not physical line numbers.
  EXPECT_EQ(noise.value_line, std::optional<std::size_t>(1));
  EXPECT_EQ(noise.repeated_key_line, std::optional<std::size_t>(2));
  EXPECT_EQ(twice.setting_lines().size(), 9u);
}

TEST(Configuration, MagicSectionRunsToTheFirstLineHoldingACommandKey) {
  struct Case {
    LineList lines;
    // Nothing means that no line holds the marker, which differs from {1, 1}, a section that is
    // there but has no lines.
    std::optional<std::pair<std::size_t, std::size_t>> section;  // [begin, end)
  };
  const Case cases[] = {
      {{"__COMMAND1:", "LIGHT ON"}, std::nullopt},
      {{"__MAGIC WORD:", "COMPUTER", "__COMMAND1:"}, {{1, 2}}},
      {{"__MAGIC WORD:"}, {{1, 1}}},
      {{"__MAGIC WORD:", "__COMMAND1:", "LIGHT ON"}, {{1, 1}}},
      // Settings between the magic words and the commands count as magic words.
      {{"__MAGIC WORD:", "COMPUTER", "__NOISE:", "QUIET", "__COMMAND1:"}, {{1, 4}}},
      {{"X __MAGIC WORD:", "COMPUTER", "VELARO"}, {{1, 3}}},
  };
  for (const Case& c : cases) {
    // Kept in a named variable because magic_section() returns a reference into it.
    const Configuration configuration = parsed(c.lines);
    const std::optional<MagicSection>& section = configuration.magic_section();
    ASSERT_EQ(section.has_value(), c.section.has_value()) << c.lines.size();
    // Both sides are known to agree here, so an absent section has passed and must not be
    // dereferenced below.
    if (!section) continue;
    EXPECT_EQ(section->begin, c.section->first) << c.lines[0];
    EXPECT_EQ(section->end, c.section->second) << c.lines[0];
  }
}

TEST(Configuration, CommandSectionsFollowTheColonOfTheNextKey) {
  struct Case {
    const char* name;
    LineList lines;
    std::size_t number;
    std::vector<Strings> words;  // of each value line, split into command words
    // The index of the second line holding the key. In the last case it is 2, the line whose colon
    // also ends the section [1, 2).
    std::optional<std::size_t> repeated;
    bool lost_last_line;
    bool found = true;  // a line holds the key
  };
  // The cases at the end of the file turn on the line count: A and B would span [1, 3), two lines,
  // so the end drops to 2 and B is lost, while a lone A spans [1, 2) and stays. A key on the last
  // line gives a section that is found but empty, unlike number 1 in a file with only number 10,
  // which gives a null pointer.
  const std::vector<Case> cases = {
      {"plain", {"__COMMAND1:", "LIGHT  ON", "__COMMAND2:", "X"}, 1, {{"LIGHT", "ON"}}, {}, false},
      {"up to any colon", {"__COMMAND1:", "A", "B: C", "D"}, 1, {{"A"}}, {}, false},
      {"two lines before a key", {"__COMMAND1:", "A", "B", "__NOISE:"}, 1, {{"A"}, {"B"}}, {}, false},
      {"the last section loses its last line", {"__COMMAND1:", "A", "B"}, 1, {{"A"}}, {}, true},
      {"three lines at the end", {"__COMMAND1:", "A", "B", "C"}, 1, {{"A"}, {"B"}}, {}, true},
      {"one line at the end keeps it", {"__COMMAND1:", "A"}, 1, {{"A"}}, {}, false},
      {"a key on the last line", {"X", "__COMMAND1:"}, 1, {}, {}, false},
      {"a key inside a line", {"X __COMMAND3: Y", "A B"}, 3, {{"A", "B"}}, {}, false},
      {"number 1 is not number 10", {"__COMMAND10:", "A"}, 1, {}, {}, false, false},
      {"a tab stays inside a word", {"__COMMAND1:", "LIGHT\tON OFF"}, 1, {{"LIGHT\tON", "OFF"}}, {}, false},
      {"the same key twice", {"__COMMAND1:", "A", "__COMMAND1:", "B"}, 1, {{"A"}}, 2, false},
  };
  for (const Case& c : cases) {
    const Configuration configuration = parsed(c.lines);
    const CommandSection* section = configuration.command_section(c.number);
    ASSERT_EQ(section != nullptr, c.found) << c.name;
    if (section == nullptr) continue;
    EXPECT_EQ(section->key, command_key(c.number)) << c.name;
    std::vector<Strings> words;
    for (std::size_t i = section->begin; i < section->end; ++i) {
      // The tokenizer reads from the configuration's own string, which line() returns by reference
      // and which lives until the end of the loop body.
      const CommandWords line_words = command_words(configuration.line(i));
      words.emplace_back(line_words.begin(), line_words.end());
    }
    EXPECT_EQ(words, c.words) << c.name;
    EXPECT_EQ(section->repeated_key_line, c.repeated) << c.name;
    EXPECT_EQ(section->lost_last_line, c.lost_last_line) << c.name;
  }
}

TEST(Configuration, KeyLinesAndLineNumbers) {
  NumberedLines lines;
  lines.lines = {"__MAGIC WORD:", "COMPUTER", "__COMMAND2:", "LIGHT ON", "__BLAH"};
  // Numbers with gaps show that line_number reads the stored list rather than counting: index 3
  // gives 6, not 4.
  lines.line_numbers = {2, 3, 5, 6, 9};
  const Configuration configuration(std::move(lines));
  std::vector<std::pair<std::size_t, std::string>> keys;
  for (const std::size_t index : configuration.key_lines()) keys.emplace_back(index, configuration.key_at(index));
  // "__BLAH" is listed although it names no known key and has no colon: the two underscores are
  // enough, and key_at adds the colon.
  EXPECT_EQ(keys, (std::vector<std::pair<std::size_t, std::string>>{
                      {0, "__MAGIC WORD:"}, {2, "__COMMAND2:"}, {4, "__BLAH:"}}));
  ASSERT_EQ(configuration.command_sections().size(), 1u);
  // Sections are stored without gaps, so command 2 sits at index 0, whereas command_section takes
  // the command's own number.
  EXPECT_EQ(configuration.command_sections()[0].number, 2u);
  EXPECT_EQ(configuration.command_section(1), nullptr);
  EXPECT_EQ(configuration.line_number(3), 6u);
  // Index 5 is one past the last line; 0 cannot be mistaken for a line, as physical numbers start
  // at 1.
  EXPECT_EQ(configuration.line_number(5), 0u);
}

}  // namespace
}  // namespace vrz
