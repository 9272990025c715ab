#include "config/config_lookup.h"

#include <algorithm>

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
  // The first piece of the line between colons (leading colons skipped),
  // looked at before it is copied: a long line that is no key costs nothing.
  const std::size_t begin = line.find_first_not_of(':');
  if (begin == std::string::npos || line.compare(begin, 2, "__") != 0) return "";
  const std::size_t end = std::min(line.find(':', begin), line.size());
  return line.substr(begin, end - begin) + ":";
}

LineRange find_command_section(const LineList& lines, const std::string& key) {
  const std::size_t at = find_line(lines, 0, key);
  if (at == lines.size()) return {lines.size(), lines.size()};
  LineRange section{at + 1, find_line(lines, at + 1, ":")};
  if (section.end == lines.size() && section.end - section.begin > 1) --section.end;
  return section;
}

}  // namespace vrz
