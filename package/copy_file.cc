#include "package/copy_file.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "common/run_error.h"
#include "package/output_location.h"

namespace vrz {

void copy_file(const std::string& source_path, const std::string& target_path,
               const std::string& shown_target) {
  // A boot file that is no regular file (a pipe would block the run) counts
  // as missing.
  std::error_code no_status;
  std::ifstream source;
  if (std::filesystem::is_regular_file(source_path, no_status)) source.open(source_path, std::ios::binary);
  if (!source.is_open()) {
    // The line feed belongs to the message, so an empty line follows it.
    throw RunError::error(ExitStatus::kInputMissing, "File : \"" + source_path + " \" not found" + "\n");
  }
  std::ofstream target;
  open_target(target, target_path, shown_target, std::ios::trunc);
  std::array<char, 64 * 1024> chunk;  // every byte written is read first
  while (source.read(chunk.data(), chunk.size()) || source.gcount() > 0) {
    target.write(chunk.data(), source.gcount());
  }
  close_target(target, shown_target);
}

}  // namespace vrz
