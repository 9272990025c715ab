// The pack directory being written: every generated file goes through here,
// so that two parts cannot silently write the same file name.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace vrz::packbuild {

class PackDirectory {
 public:
  // Creates the directory (and its parents) when it does not exist.
  explicit PackDirectory(std::filesystem::path dir);

  // Writes a pack file; PackBuildError when the name is not a plain file
  // name, was written before, or the file cannot be written.
  void write(const std::string& name, const std::string& bytes);
  // Writes a pack file whether or not it was written before.
  void overwrite(const std::string& name, const std::string& bytes);

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::set<std::string> written_;
};

// Writes one file into an existing pack directory, replacing what is there.
void write_pack_file(const std::filesystem::path& pack_dir, const std::string& name,
                     const std::string& bytes);

}  // namespace vrz::packbuild
