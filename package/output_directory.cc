/*
 * Makes one directory level and turns a failed mkdir into error 10.
 */
#include "package/output_directory.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "common/run_error.h"

namespace vrz {

bool make_output_directory(const std::string& path, const std::string& shown_path) {
  if (::mkdir(path.c_str(), 0770) == 0) return true;
  // EEXIST also covers a plain file, so false does not prove that path is a directory.
  if (errno == EEXIST) return false;
  report_directory_not_made(shown_path);
}

void report_directory_not_made(const std::string& shown_path) {
  throw RunError::error(ExitStatus::kCannotWrite, " Couldnot make dir" + shown_path + "or no access rights, needed for Quenda");
}

}  // namespace vrz
