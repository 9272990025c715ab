// Where the package files go. While a run is under way they are written into a
// staging directory, but every message names the output directory the user
// asked for, since that is where the files end up.
#pragma once

#include <fstream>
#include <string>

namespace vrz {

struct OutputLocation {
  std::string write_dir;  // the files are created here
  std::string shown_dir;  // the output directory as the user named it

  // Writing straight into the output directory.
  static OutputLocation direct(const std::string& dir) { return {dir, dir}; }

  std::string write_path(const std::string& name) const { return write_dir + "/" + name; }
  std::string shown_path(const std::string& name) const { return shown_dir + "/" + name; }
};

// Error 10 for a package file that cannot be created or written.
[[noreturn]] void report_unwritable(const std::string& shown_path);

// Opens a package file for writing (binary; mode adds truncation or
// appending). Error 10 naming shown_path when it cannot be opened, or when a
// directory stands at shown_path, where the staged file is to go.
void open_target(std::ofstream& out, const std::string& path, const std::string& shown_path,
                 std::ios::openmode mode);

// Closes a package file. Error 10 when a write or the close failed, so that a
// full card never passes for a complete package.
void close_target(std::ofstream& out, const std::string& shown_path);

}  // namespace vrz
