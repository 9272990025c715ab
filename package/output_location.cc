#include "package/output_location.h"

#include <filesystem>

#include "common/run_error.h"

namespace vrz {

void report_unwritable(const std::string& shown_path) {
  throw RunError::error(ExitStatus::kCannotWrite, "File : \"" + shown_path + " \" can not be written");
}

void open_target(std::ofstream& out, const std::string& path, const std::string& shown_path,
                 std::ios::openmode mode) {
  // A staged file is moved to shown_path at the end; a directory standing
  // there would stop it, so the write fails here, where a direct one would.
  std::error_code ec;
  if (path != shown_path && std::filesystem::is_directory(shown_path, ec)) {
    report_unwritable(shown_path);
  }
  out.open(path, mode | std::ios::out | std::ios::binary);
  if (!out.is_open()) report_unwritable(shown_path);
}

void close_target(std::ofstream& out, const std::string& shown_path) {
  out.close();
  if (out.fail()) report_unwritable(shown_path);
}

}  // namespace vrz
