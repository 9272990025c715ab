/*
 * Keeps the settings vocabulary in one static table and answers every key, word, code and default
 * query from it. A private lookup by exact key serves the queries about a single setting, so a new
 * word or code is entered in the table alone. The other keys form a separate set. The two methods
 * that add report lines work on the object's own list, where the magic word line has to come
 * before the command lines.
 */
#include "config/settings_table.h"

#include <algorithm>
#include <set>

#include <boost/lexical_cast.hpp>

namespace vrz {
namespace {

// Compares the whole key, closing colon included. The pointer leads into the static table and so
// stays valid; null means the key is not a setting.
const SettingDefinition* find_definition(const std::string& key) {
  for (const SettingDefinition& d : SettingsTable::definitions()) {
    if (d.key == key) return &d;
  }
  return nullptr;
}

std::vector<SettingWord> quality_words() {
  return {{"EVERYTHING", 0}, {"VERYLOW", 1}, {"LOW", 2}, {"MEDIUM", 3},
          {"HIGH", 4},       {"VERYHIGH", 5}, {"EXACT", 6}};
}

std::set<std::string> build_other_keys() {
  std::set<std::string> keys{"__FUZZY:", "__MAGIC WORD:"};
  for (int n = 1; n <= 40; ++n) keys.insert("__COMMAND" + boost::lexical_cast<std::string>(n) + ":");
  return keys;
}

}  // namespace

// The row order fixes the order of setting_keys(), so moving a row moves its key there too.
const std::vector<SettingDefinition>& SettingsTable::definitions() {
  static const std::vector<SettingDefinition> table = {
      {"__ROOMSIZE:",
       {{"9", 0}, {"8", -2}, {"7", -4}, {"6", -6}, {"5", -9},
        {"4", -12}, {"3", -15}, {"2", -18}, {"1", -21}, {"0", -24}},
       "4"},
      {"__NOISE:",
       {{"SILENT", 0}, {"QUIET", 1}, {"CALM", 2}, {"NOISY", 3}, {"NORMAL", 4},
        {"TALKING", 5}, {"LOUD", 6}, {"HEAVY", 7}, {"EXTREME", 8}},
       "NORMAL"},
      {"__CONFIRMTIME:",
       {{"FAST", 0}, {"MODERATE", 5}, {"MEDIUM", 10}, {"SLOW", 15}, {"PARALYZED", 20}},
       "FAST"},
      {"__CONFIRMSOUND:", {{"YES", 1}, {"NO", 0}}, "YES"},
      {"__EXECSOUND:", {{"YES", 1}, {"NO", 0}}, "YES"},
      {"__DYNAMIC:",
       {{"OFF", 128}, {"MINIMAL", 6}, {"MEDIUM", 3}, {"HIGH", 2}, {"MAXIMAL", 1}},
       "MINIMAL"},
      {"__SPEAKERQUALITY_COMMANDS:", quality_words(), "VERYLOW"},
      {"__SPEAKERQUALITY_ACTIVATION:", quality_words(), "MEDIUM"},
      {"__DISPLAY:", {{"NOTHING", 0}, {"MINIMAL", 1}, {"STANDARD", 2}}, "STANDARD"},
  };
  return table;
}

const std::vector<std::string>& SettingsTable::setting_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const SettingDefinition& d : definitions()) k.push_back(d.key);
    return k;
  }();
  return keys;
}

bool SettingsTable::is_setting_key(const std::string& text) {
  return find_definition(text) != nullptr;
}

std::vector<std::string> SettingsTable::allowed_words(const std::string& key) {
  std::vector<std::string> words;
  if (const SettingDefinition* d = find_definition(key)) {
    for (const SettingWord& w : d->words) words.push_back(w.word);
  }
  return words;
}

// Returns 0 for an unknown key or word, but 0 is also a real code, such as that of SILENT, so the
// result cannot serve as a validity test.
std::int32_t SettingsTable::setting_code(const std::string& key, const std::string& word) {
  const SettingDefinition* d = find_definition(key);
  if (d == nullptr) return 0;
  auto it = std::find_if(d->words.begin(), d->words.end(),
                         [&](const SettingWord& w) { return w.word == word; });
  return it == d->words.end() ? 0 : it->code;
}

// The key must be one the table holds.
const std::string& SettingsTable::default_word(const std::string& key) {
  return find_definition(key)->default_word;
}

bool SettingsTable::is_other_key(const std::string& text) {
  static const std::set<std::string> keys = build_other_keys();
  return keys.count(text) != 0;
}

void SettingsTable::add_magic_word_line(const std::string& word) {
  recognition_lines.push_back("MagicWord:  " + word);
}

void SettingsTable::add_command_line(const std::string& text) {
  // The list size serves as the command number: with one magic word line already stored, the first
  // command becomes Command1 and the next Command2.
  recognition_lines.push_back("Command" + boost::lexical_cast<std::string>(recognition_lines.size()) + ":" + text);
}

}  // namespace vrz
