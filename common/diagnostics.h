// The texts of the program's diagnostics: the warning block, the error and
// internal-error blocks with the closing line of a failed run, and the lines
// the missing-file errors put on standard error. The driver prints them; the
// configuration checker quotes them.
#pragma once

#include <string>

#include "common/exit_status.h"
#include "common/run_error.h"

namespace vrz {

inline constexpr const char* kToolName = "VoderuRodazeze";

// "\n  !!!! Warning !!!!\n  MESSAGE\n  WC:CODE\n"
std::string warning_text(WarningCode code, const std::string& message);

// What a run error prints: on standard output (its block and the closing
// line of a failed run) and on standard error (the missing-file lines).
struct RunErrorText {
  std::string out;
  std::string err;
};
RunErrorText run_error_text(const RunError& error);

}  // namespace vrz
