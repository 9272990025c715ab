// Runs one of the compiler's pack readers for the configuration checker. Those
// readers end the run with a RunError when a pack file is missing or
// malformed; here that error becomes the text of a problem, worded as the
// compiler would print it, so that the checker can report it in its own
// place and go on.
#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "common/diagnostics.h"
#include "common/run_error.h"

namespace vrz::lint {

// What the compiler would print for the error, on one line: its lines
// without their leading blanks, the blank lines and the closing line of a
// failed run left out.
inline std::string one_line(const RunError& error) {
  const RunErrorText printed = run_error_text(error);
  std::string text;
  std::istringstream lines(printed.out + printed.err);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line.find("ended with errors") != std::string::npos) continue;
    text += (text.empty() ? "" : " ") + line.substr(first);
  }
  return text.empty() ? "ended with status " + std::to_string(error.exit_status()) : text;
}

// Nothing when the reader completed; otherwise why it could not.
template <class Reader>
std::optional<std::string> reader_problem(Reader&& reader) {
  try {
    reader();
  } catch (const RunError& error) {
    return one_line(error);
  }
  return std::nullopt;
}

}  // namespace vrz::lint
