/*
 * Builds the texts of warnings and run-ending errors as strings and prints nothing itself. An
 * error's kind picks both the wording and the stream: the two block kinds fill out and finish with
 * the shared closing line, while the two file kinds fill err alone.
 */
#include "common/diagnostics.h"

namespace vrz {
namespace {

std::string closing_of_failed_run() {
  return std::string("\n") + " " + kToolName + " has is ended with errors." + "\n";
}

}  // namespace

std::string warning_text(WarningCode code, const std::string& message) {
  return std::string("\n") + " " + " !!!! Warning !!!!" + "\n" + "  " + message + "\n" + "  WC:" +
         std::to_string(static_cast<int>(code)) + "\n";
}

RunErrorText run_error_text(const RunError& error) {
  const std::string code = std::to_string(error.exit_status());
  switch (error.kind()) {
    case RunError::Kind::kError:
      return {"\n  ! Error: " + error.message() + "\n EC:" + code + "\n" + closing_of_failed_run(), ""};
    case RunError::Kind::kInternal:
      return {"\n Internal Error\n Please report this bug\n EC:" + code + "\n" + closing_of_failed_run(), ""};
    case RunError::Kind::kInputMissing:
      // The blank before the closing quote is part of the text that the tests match: a.cfg prints
      // as "a.cfg ".
      return {"", "File : \"" + error.message() + " \" not found\n"};
    case RunError::Kind::kOptionsFileUnopenable:
      return {"", "File : \"" + error.message() + " \" can not be opened\n"};
    // Leaves the switch for the empty pair, so printing the result adds nothing.
    case RunError::Kind::kAlreadyReported:
      break;
  }
  return {};
}

}  // namespace vrz
