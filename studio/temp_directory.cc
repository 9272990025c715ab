/*
 * Creates the directory with mkdtemp, which replaces the X's in the pattern with a unique ending,
 * and deletes the whole tree when its owner is destroyed, ignoring errors.
 */
#include "studio/temp_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vrz::studio {

std::optional<TempDirectory> TempDirectory::make(std::string* problem) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "voderurodazeze-studio.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    if (problem != nullptr) *problem = "cannot make a temporary directory " + pattern + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return TempDirectory(pattern);
}

TempDirectory::~TempDirectory() {
  // A moved-from object has an empty path and must leave the directory to its new owner.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vrz::studio
