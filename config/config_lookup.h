// The lookups the configuration's parser (configuration.h) is made of: a key
// is found by containment in a line, and a command section by the colon of
// the next key.
#pragma once

#include <cstddef>
#include <string>

#include "config/line_reader.h"

namespace vrz {

// True when text occurs anywhere in line.
bool line_contains(const std::string& line, const std::string& text);

// The first position at or after from whose line contains text; lines.size()
// when there is none.
std::size_t find_line(const LineList& lines, std::size_t from, const std::string& text);

// The key of a key line ("__NOISE:"), or the empty text for a value line.
std::string key_of_line(const std::string& line);

// The lines [begin, end) of a command section.
struct LineRange {
  std::size_t begin;
  std::size_t end;
};

// The lines after the first key line up to the next line holding a colon; a
// section that runs to the end of the file loses its last line when it has
// several. Empty (lines.size() twice) when the key is not there.
LineRange find_command_section(const LineList& lines, const std::string& key);

}  // namespace vrz
