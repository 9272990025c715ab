// Exact byte copy of a boot file from the language pack into the package.
#pragma once

#include <string>

namespace vrz {

// Error 2 when the source cannot be opened; error 10 naming shown_target when
// the target cannot be created or written.
void copy_file(const std::string& source_path, const std::string& target_path,
               const std::string& shown_target);

inline void copy_file(const std::string& source_path, const std::string& target_path) {
  copy_file(source_path, target_path, target_path);
}

}  // namespace vrz
