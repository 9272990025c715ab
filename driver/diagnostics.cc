#include "driver/diagnostics.h"

#include <iostream>

namespace vrz {

void report_warning(int code, const std::string& message) {
  std::cout << "\n" << " " << " !!!! Warning !!!!" << "\n";
  std::cout << "  " << message << "\n" << std::flush;
  std::cout << "  WC:" << code << "\n" << std::flush;
}

void report_error(int code, const std::string& message) {
  std::cout << "\n" << " " << " ! Error: " << message << "\n" << std::flush;
  std::cout << " EC:" << code << "\n";
  end_with_errors(code);
}

void report_internal_error(int code) {
  std::cout << "\n" << " Internal Error" << "\n";
  std::cout << " Please report this bug" << "\n";
  std::cout << " EC:" << code << "\n";
  end_with_errors(code);
}

void end_with_errors(int code) {
  std::cout << "\n" << " " << kToolName << " has is ended with errors." << "\n" << std::flush;
  throw RunEnded(code);
}

void end_run(int exit_status) {
  std::cout << std::flush;
  std::cerr << std::flush;
  throw RunEnded(exit_status);
}

}  // namespace vrz
