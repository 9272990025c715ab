#include "tools/packbuild/pack_build_error.h"

namespace vrz::packbuild {
namespace {

std::string describe(const std::string& file, std::size_t line, const std::string& message) {
  std::string where = file;
  if (line != 0) where += ":" + std::to_string(line);
  return where + ": " + message;
}

}  // namespace

// The base class is initialised first, so describe() still sees file before std::move takes it.
PackBuildError::PackBuildError(std::string file, std::size_t line, const std::string& message)
    : std::runtime_error(describe(file, line, message)), file_(std::move(file)), line_(line) {}

}  // namespace vrz::packbuild
