// A scratch directory for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace vrz::testutil {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of a file inside the directory.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to a file inside the directory and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

}  // namespace vrz::testutil
