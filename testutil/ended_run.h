// Test helpers for calls that end the run: the status and what was printed,
// and the exact blocks the diagnostics print.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "driver/diagnostics.h"
#include "testutil/capture.h"

namespace vrz::testutil {

struct EndedRun {
  int status = -1;  // -1: the run was not ended
  std::string out;
  std::string err;
};

template <class F>
EndedRun run_until_ended(F&& call) {
  CapturedOutput captured;
  EndedRun result;
  try {
    call();
  } catch (const RunEnded& ended) {
    result.status = ended.exit_status();
  }
  result.out = captured.out();
  result.err = captured.err();
  return result;
}

inline std::string error_block(int code, const std::string& message) {
  return "\n  ! Error: " + message + "\n EC:" + std::to_string(code) +
         "\n\n VoderuRodazeze has is ended with errors.\n";
}

inline std::string internal_error_block(int code) {
  return "\n Internal Error\n Please report this bug\n EC:" + std::to_string(code) +
         "\n\n VoderuRodazeze has is ended with errors.\n";
}

inline std::string format_error_block(const std::string& path) {
  return error_block(16, "File : \"" + path + " \" not in proper format");
}

}  // namespace vrz::testutil
