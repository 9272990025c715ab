// Reads a configuration into the same logical lines as the compiler's line
// reader (comments and blank lines dropped, continuation marks joined, lines
// trimmed and upper-cased), keeping the physical line number where each
// logical line starts. A malformed continuation mark does not stop the
// reading here: it is noted with its line, and the line is taken as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/line_reader.h"

namespace vrz::inspect {

struct NumberedLines {
  LineList lines;                           // as the compiler reads them
  std::vector<std::size_t> line_numbers;    // physical line (from 1) of each
  std::vector<std::pair<std::size_t, std::string>> continuation_errors;  // line, message
};

// Nothing when the file cannot be opened.
std::optional<NumberedLines> read_numbered_lines(const std::string& path);

}  // namespace vrz::inspect
