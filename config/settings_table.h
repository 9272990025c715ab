// The settings vocabulary of the recognizer package: the nine setting keys in
// their fixed order, the words each accepts with their codes, the defaults,
// and the other keys a configuration may carry. Also holds the two lists of
// report lines that the compile report prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrz {

struct SettingWord {
  std::string word;
  std::int32_t code;
};

struct SettingDefinition {
  std::string key;
  std::vector<SettingWord> words;  // in their listed order
  std::string default_word;
};

class SettingsTable {
 public:
  // The fixed vocabulary; the same for every run.
  static const std::vector<SettingDefinition>& definitions();
  static const std::vector<std::string>& setting_keys();
  static bool is_setting_key(const std::string& text);
  static std::vector<std::string> allowed_words(const std::string& key);
  // Only for pairs that the table holds.
  static std::int32_t setting_code(const std::string& key, const std::string& word);
  static const std::string& default_word(const std::string& key);
  // __FUZZY:, __MAGIC WORD: and __COMMAND1: .. __COMMAND40:.
  static bool is_other_key(const std::string& text);

  // The report lines of one run.
  std::vector<std::string> user_settings_lines;
  std::vector<std::string> recognition_lines;

  void add_magic_word_line(const std::string& word);
  void add_command_line(const std::string& text);
  void clear_recognition_lines() { recognition_lines.clear(); }
};

}  // namespace vrz
