// Test helpers for calls that end the run: the status and what was printed,
// and the exact blocks the diagnostics print.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <string_view>

#include "common/diagnostics.h"
#include "common/message_sink.h"
#include "common/run_error.h"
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
  } catch (const RunError& error) {
    // What the driver would print for it, after what the call printed.
    result.status = error.exit_status();
    const RunErrorText text = run_error_text(error);
    std::cout << text.out;
    std::cerr << text.err;
  }
  result.out = captured.out();
  result.err = captured.err();
  return result;
}

// A sink that prints as the driver's console does, for tests that capture
// the standard streams.
class PrintingSink : public MessageSink {
 public:
  void line(std::string_view text) override { std::cout << text << "\n"; }
  void warning(WarningCode code, const std::string& message) override {
    std::cout << warning_text(code, message);
  }
};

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
