// The one exception that ends a run. Every stage below the driver throws it
// where it finds the fault, carrying the status and what to say; only the
// driver prints it (with the texts of diagnostics.h) and turns it into the
// process's exit status, so that every clean-up on the way out runs and the
// stages stay testable in-process. Tested by diagnostics_test.cc.
#pragma once

#include <string>
#include <utility>

#include "common/exit_status.h"

namespace vrz {

class RunError {
 public:
  enum class Kind {
    kError,                   // the error block on standard output
    kInternal,                // the internal-error block on standard output
    kInputMissing,            // "File : ... not found" on standard error
    kOptionsFileUnopenable,   // "File : ... can not be opened" on standard error
    kAlreadyReported,         // the stage has said why (the network compiler's lines)
  };

  static RunError error(ExitStatus status, std::string message) {
    return RunError(Kind::kError, exit_code(status), std::move(message));
  }
  static RunError internal(InternalError code) {
    return RunError(Kind::kInternal, static_cast<int>(code), "");
  }
  static RunError input_missing(std::string path) {
    return RunError(Kind::kInputMissing, exit_code(ExitStatus::kInputMissing), std::move(path));
  }
  static RunError options_file_unopenable(std::string path) {
    return RunError(Kind::kOptionsFileUnopenable, exit_code(ExitStatus::kOptionsFileUnopenable),
                    std::move(path));
  }
  static RunError already_reported(ExitStatus status) {
    return RunError(Kind::kAlreadyReported, exit_code(status), "");
  }

  Kind kind() const { return kind_; }
  int exit_status() const { return exit_status_; }
  // The error's message, or the path for the two file kinds.
  const std::string& message() const { return message_; }

 private:
  RunError(Kind kind, int exit_status, std::string message)
      : kind_(kind), exit_status_(exit_status), message_(std::move(message)) {}

  Kind kind_;
  int exit_status_;
  std::string message_;
};

}  // namespace vrz
