// The front end's only way to report a problem: warnings that let the run go
// on, errors and internal errors that end it. All of them print to standard
// output and flush, so that messages stay in order with the progress lines.
//
// Ending the run never exits the process here: it throws RunEnded, which only
// the driver's entry turns into the exit status. That keeps error paths
// testable in-process and lets every clean-up on the way out run.
#pragma once

#include <string>

namespace vrz {

inline constexpr const char* kToolName = "VoderuRodazeze";

// Thrown to end the run with the given exit status. Whatever the run had to
// say has been printed before it is thrown. Deliberately not derived from
// std::exception, so that no handler for library errors swallows it.
class RunEnded {
 public:
  explicit RunEnded(int exit_status) : exit_status_(exit_status) {}
  int exit_status() const { return exit_status_; }

 private:
  int exit_status_;
};

// Prints the warning block; the run goes on.
void report_warning(int code, const std::string& message);

// Prints the error block and the closing line of a failed run, then ends the
// run with the code as exit status.
[[noreturn]] void report_error(int code, const std::string& message);

// For conditions only a defect can reach (codes from 100 upward).
[[noreturn]] void report_internal_error(int code);

// The common closing step of a failed run.
[[noreturn]] void end_with_errors(int code);

// Ends the run for a stage that has already printed its own message (a
// missing input file on standard error, for instance).
[[noreturn]] void end_run(int exit_status);

}  // namespace vrz
