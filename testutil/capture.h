// Test helpers that capture what the program prints on its standard streams.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace vrz::testutil {

// Redirects std::cout and std::cerr into strings for as long as it lives.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

 private:
  std::ostringstream out_;
  std::ostringstream err_;
  std::streambuf* saved_out_;
  std::streambuf* saved_err_;
};

}  // namespace vrz::testutil
