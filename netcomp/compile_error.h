// How a step of the compiler is aborted: a check raises an error that carries
// its message text, and the stage running the step catches it and turns it
// into the stage's result code. The text is kept for inspection only; the
// compiler's driver prints its own line per outcome, never this text.
#pragma once

#include <new>
#include <string>

namespace vrz::netcomp {

// Deliberately not derived from std::exception: only the compiler's own
// catching points handle it.
class CompileError {
 public:
  explicit CompileError(const char* message) : message_(message) {}
  const char* message() const { return message_; }

 private:
  const char* message_;
};

// Aborts the step under way; message must be a text with static lifetime.
[[noreturn]] void raise_compile_error(const char* message);

// What a stage keeps of the error that ended one of its steps.
struct StepFailure {
  bool failed = false;
  std::string message;  // the text the error carried; never printed
};

// Runs one step of a stage. An error the step raises, or memory running out,
// is noted in failure; false then.
template <typename Step>
bool run_checked(StepFailure& failure, Step step) {
  try {
    step();
    return true;
  } catch (const CompileError& error) {
    failure.failed = true;
    failure.message = error.message();
  } catch (const std::bad_alloc&) {
    failure.failed = true;
    failure.message = "Memory Allocation Error";
  }
  return false;
}

}  // namespace vrz::netcomp
