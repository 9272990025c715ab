/*
 * Turns a configuration into one code per setting key, in the order of
 * SettingsTable::setting_keys(). encode_settings refuses unknown keys first, then checks each
 * value or falls back to the default, and leaves a text line per setting in the settings table.
 * The print functions write such stored lines to a report that must already be open.
 */
#include "config/settings_encoding.h"

#include "common/run_error.h"

namespace vrz {
namespace {

void check_keys(const Configuration& configuration) {
  for (const std::size_t index : configuration.key_lines()) {
    const std::string key = configuration.key_at(index);
    // Keys of the second kind pass here but get no code below.
    if (SettingsTable::is_setting_key(key) || SettingsTable::is_other_key(key)) continue;
    throw RunError::error(ExitStatus::kUnknownKeyOrValue,
                          "Unkown Option or Keyword >" + configuration.line(index) + "<");
  }
}

bool is_allowed(const std::string& key, const std::string& word) {
  for (const std::string& allowed : SettingsTable::allowed_words(key)) {
    if (allowed == word) return true;
  }
  return false;
}

void print_lines(std::ofstream& report, const std::vector<std::string>& lines,
                 InternalError code_if_closed) {
  if (!report.is_open()) throw RunError::internal(code_if_closed);
  for (const std::string& line : lines) report << "  " << line << "\n";
}

}  // namespace

std::string user_settings_line(const std::string& key, const std::string& word) {
  std::string line = key;
  // A key of 5 characters gets 25 spaces, so the word starts in column 31; a key of 30 or more
  // runs straight into its word.
  if (line.size() < 30) line.append(30 - line.size(), ' ');
  return line + word;
}

EncodedSettings encode_settings(const Configuration& configuration, SettingsTable& settings) {
  check_keys(configuration);
  EncodedSettings codes{};
  std::size_t i = 0;
  for (const std::string& key : SettingsTable::setting_keys()) {
    std::string word = configuration.setting_value(key);
    // An empty word counts as not set: it skips this check and takes the default.
    if (!word.empty() && !is_allowed(key, word)) {
      throw RunError::error(ExitStatus::kUnknownKeyOrValue, "Value is not valid >" + word + "< of Option key >" + key + "<");
    }
    if (word.empty()) word = SettingsTable::default_word(key);
    if (word.empty()) throw RunError::internal(InternalError::kSettingWithoutDefault);
    // Lines are appended, so a second call with the same table would list every setting twice.
    settings.user_settings_lines.push_back(user_settings_line(key, word));
    codes[i++] = SettingsTable::setting_code(key, word);
  }
  return codes;
}

void print_user_settings(std::ofstream& report, const SettingsTable& settings) {
  print_lines(report, settings.user_settings_lines, InternalError::kReportSettingsClosed);
}

void print_recognition_lines(std::ofstream& report, const SettingsTable& settings) {
  print_lines(report, settings.recognition_lines, InternalError::kReportRecognitionClosed);
}

}  // namespace vrz
