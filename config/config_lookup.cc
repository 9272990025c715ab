#include "config/config_lookup.h"

#include <boost/tokenizer.hpp>

#include "config/settings_table.h"
#include "common/run_error.h"

namespace vrz {

bool line_contains(const std::string& line, const std::string& text) {
  return line.find(text) != std::string::npos;
}

std::size_t find_line(const LineList& lines, std::size_t from, const std::string& text) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (line_contains(lines[i], text)) return i;
  }
  return lines.size();
}

std::string key_of_line(const std::string& line) {
  boost::char_separator<char> colons(":");
  boost::tokenizer<boost::char_separator<char>> pieces(line, colons);
  auto first = pieces.begin();
  if (first == pieces.end()) return "";
  if (first->compare(0, 2, "__") != 0) return "";
  return *first + ":";
}

std::string setting_value(const LineList& lines, const std::string& setting_key) {
  if (!SettingsTable::is_setting_key(setting_key)) throw RunError::internal(InternalError::kNotASettingKey);
  std::size_t at = find_line(lines, 0, setting_key);
  if (at + 1 >= lines.size()) return "";
  return lines[at + 1];
}

LineRange find_command_section(const LineList& lines, const std::string& key) {
  const std::size_t at = find_line(lines, 0, key);
  if (at == lines.size()) return {lines.size(), lines.size()};
  LineRange section{at + 1, find_line(lines, at + 1, ":")};
  if (section.end == lines.size() && section.end - section.begin > 1) --section.end;
  return section;
}

}  // namespace vrz
