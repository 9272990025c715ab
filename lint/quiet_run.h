// Runs one of the front end's pack readers for the inspector. Those readers
// print their message and end the run when a pack file is missing or
// malformed; here the message is kept as text instead, so that the inspector
// can report it in its own place and go on.
#pragma once

#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "driver/diagnostics.h"

namespace vrz::lint {

// Nothing when the reader completed; otherwise what it printed, with the
// blank lines and the closing line of an ended run left out.
class StreamsCaptured {
 public:
  explicit StreamsCaptured(std::ostringstream& into)
      : saved_out_(std::cout.rdbuf(into.rdbuf())), saved_err_(std::cerr.rdbuf(into.rdbuf())) {}
  ~StreamsCaptured() {
    std::cout.rdbuf(saved_out_);
    std::cerr.rdbuf(saved_err_);
  }
  StreamsCaptured(const StreamsCaptured&) = delete;
  StreamsCaptured& operator=(const StreamsCaptured&) = delete;

 private:
  std::streambuf* saved_out_;
  std::streambuf* saved_err_;
};

template <class Reader>
std::optional<std::string> run_quietly(Reader&& reader) {
  std::ostringstream captured;
  StreamsCaptured capture(captured);
  std::optional<std::string> message;
  try {
    reader();
  } catch (const RunEnded& ended) {
    std::string text;
    std::istringstream lines(captured.str());
    for (std::string line; std::getline(lines, line);) {
      const std::size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos || line.find("ended with errors") != std::string::npos) continue;
      text += (text.empty() ? "" : " ") + line.substr(first);
    }
    message = text.empty() ? "ended with status " + std::to_string(ended.exit_status()) : text;
  }
  return message;
}

}  // namespace vrz::lint
