/*
 * Parses the file once, in the constructor: key lines, the magic-word section, a section for each
 * command number found and an entry for each setting key. Positions are kept as indices into the
 * stored lines, and the accessors only look them up. An absent part shows as an empty optional or
 * a null pointer, whereas asking for an unknown setting key throws.
 */
#include "config/configuration.h"

#include "common/run_error.h"
#include "config/config_lookup.h"
#include "config/settings_table.h"

namespace vrz {
namespace {

// Turns find_line's answer for "not there", the line count, into an empty optional.
std::optional<std::size_t> found_at(const LineList& lines, std::size_t at) {
  if (at == lines.size()) return std::nullopt;
  return at;
}

std::vector<std::size_t> find_key_lines(const LineList& lines) {
  std::vector<std::size_t> keys;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!key_of_line(lines[i]).empty()) keys.push_back(i);
  }
  return keys;
}

std::optional<MagicSection> find_magic_section(const LineList& lines) {
  const std::size_t marker = find_line(lines, 0, std::string(kMagicMarker));
  if (marker == lines.size()) return std::nullopt;
  // The search starts below the marker, so a command key on the marker's own line does not end the
  // section. Without a later command key it runs to the end of the file.
  return MagicSection{marker, marker + 1, find_line(lines, marker + 1, std::string(kCommandMarker))};
}

std::optional<CommandSection> command_section_of(const LineList& lines, std::size_t number) {
  CommandSection section;
  section.number = number;
  // The key's closing colon keeps command 1 from matching "__COMMAND10:".
  section.key = command_key(number);
  section.key_line = find_line(lines, 0, section.key);
  if (section.key_line == lines.size()) return std::nullopt;
  section.repeated_key_line = found_at(lines, find_line(lines, section.key_line + 1, section.key));
  const LineRange range = find_command_section(lines, section.key);
  section.begin = range.begin;
  section.end = range.end;
  // Searching again gives the end before any line was dropped. For a key, A and B ending the file
  // that is 3 against the section's 2, so the flag is set.
  section.lost_last_line = find_line(lines, section.begin, ":") != section.end;
  return section;
}

SettingLine find_setting_line(const LineList& lines, const std::string& key) {
  SettingLine setting{key, std::nullopt, std::nullopt, std::nullopt};
  setting.key_line = found_at(lines, find_line(lines, 0, key));
  if (!setting.key_line) return setting;
  if (*setting.key_line + 1 < lines.size()) setting.value_line = *setting.key_line + 1;
  setting.repeated_key_line = found_at(lines, find_line(lines, *setting.key_line + 1, key));
  return setting;
}

}  // namespace

Configuration::Configuration(NumberedLines lines) : lines_(std::move(lines)) {
  // The parameter has been moved from, so the parsing must read the member.
  const LineList& text = lines_.lines;
  key_lines_ = find_key_lines(text);
  magic_section_ = find_magic_section(text);
  for (std::size_t number = 1; number <= kCommandKeys; ++number) {
    if (std::optional<CommandSection> section = command_section_of(text, number)) {
      // Taken before the push, the size is the new section's index. An index, unlike a pointer,
      // stays right when the vector grows or the configuration is copied.
      section_of_number_[number - 1] = command_sections_.size();
      command_sections_.push_back(std::move(*section));
    }
  }
  for (const std::string& key : SettingsTable::setting_keys()) {
    setting_lines_.push_back(find_setting_line(text, key));
  }
}

Configuration Configuration::from_lines(LineList lines) {
  NumberedLines numbered;
  for (std::size_t i = 0; i < lines.size(); ++i) numbered.line_numbers.push_back(i + 1);
  // Moved only after the loop above, which needs the line count.
  numbered.lines = std::move(lines);
  return Configuration(std::move(numbered));
}

std::size_t Configuration::line_number(std::size_t index) const {
  return index < lines_.line_numbers.size() ? lines_.line_numbers[index] : 0;
}

const CommandSection* Configuration::command_section(std::size_t number) const {
  if (number < 1 || number > kCommandKeys || !section_of_number_[number - 1]) return nullptr;
  // Points into this object, so the caller must not keep it longer than the configuration.
  return &command_sections_[*section_of_number_[number - 1]];
}

std::string Configuration::setting_value(const std::string& setting_key) const {
  for (const SettingLine& setting : setting_lines_) {
    if (setting.key != setting_key) continue;
    return setting.value_line ? lines_.lines[*setting.value_line] : std::string();
  }
  throw RunError::internal(InternalError::kNotASettingKey);
}

std::string Configuration::key_at(std::size_t index) const { return key_of_line(lines_.lines[index]); }

CommandWords command_words(const std::string& line) {
  // The tokenizer holds iterators into line, not a copy, so the string must outlive the result.
  // Only the blank separates; a tab stays inside its word.
  return CommandWords(line, boost::char_separator<char>(" "));
}

}  // namespace vrz
