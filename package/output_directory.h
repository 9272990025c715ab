// Creation of the package's output directory: the leaf only, with the
// permission bits 0770 (the file-creation mask applies); a directory that is
// there already is used as it is.
#pragma once

#include <string>

namespace vrz {

// Creates path. Error 10 (" Couldnot make dir" + shown_path + ...) when it
// cannot be created and does not exist yet. shown_path is the directory as the
// user knows it, followed by "/". True when this call created the directory.
bool make_output_directory(const std::string& path, const std::string& shown_path);

// Error 10 for a directory of the package that cannot be made.
[[noreturn]] void report_directory_not_made(const std::string& shown_path);

}  // namespace vrz
