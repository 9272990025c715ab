// The pack builder's one error type: names the source file (and the line,
// when there is one) that the builder cannot turn into a pack.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vrz::packbuild {

class PackBuildError : public std::runtime_error {
 public:
  // line 0 stands for the file as a whole.
  PackBuildError(std::string file, std::size_t line, const std::string& message);

  const std::string& file() const { return file_; }
  std::size_t line() const { return line_; }

 private:
  std::string file_;
  std::size_t line_;
};

}  // namespace vrz::packbuild
