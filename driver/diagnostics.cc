/*
 * Writes run errors, report lines and warnings to the console, flushing each one so that standard
 * output and standard error keep their order.
 */
#include "driver/diagnostics.h"

#include <iostream>

namespace vrz {

int print_run_error(const RunError& error) {
  const RunErrorText text = run_error_text(error);
  std::cout << text.out << std::flush;
  std::cerr << text.err << std::flush;
  return error.exit_status();
}

void ConsoleSink::line(std::string_view text) { std::cout << text << std::endl; }

void ConsoleSink::warning(WarningCode code, const std::string& message) {
  std::cout << warning_text(code, message) << std::flush;
}

}  // namespace vrz
