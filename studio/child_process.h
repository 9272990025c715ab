// Runs another program for the studio (the compiler, Graphviz's dot) with a
// time limit: its standard input given, its standard output and error
// captured, the process group killed when the limit passes. No shell is
// involved, so no text of a request can become a command. Tested by
// child_process_test.cc.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vrz::studio {

struct ProgramCall {
  std::vector<std::string> argv;  // argv[0] is the program (a path, or a name looked up on PATH)
  std::string input;              // its standard input
  std::string working_dir;        // empty: the studio's own
  std::chrono::milliseconds time_limit{60000};
};

enum class ProgramEnding { kExited, kSignalled, kOutOfTime, kNotStarted };

struct ProgramRun {
  ProgramEnding ending = ProgramEnding::kNotStarted;
  int status = -1;      // the exit status when it exited
  std::string out;      // at most kCapturedBytes of each stream
  std::string err;
  std::string problem;  // why it did not start
  std::chrono::duration<double> seconds{0};
};

// What the studio keeps of a program's output: the compiler prints a few
// lines, dot a picture of a network of at most some thousand states.
inline constexpr std::size_t kCapturedBytes = 16 * 1024 * 1024;

ProgramRun run_program(const ProgramCall& call);

// Starts a program that goes on by itself (xdg-open and the browser it
// starts), sharing the studio's output and reaped in the background.
// Nothing when it started; otherwise why not.
std::optional<std::string> start_detached(const std::vector<std::string>& argv);

}  // namespace vrz::studio
