// A directory of the studio's own for one compile, made fresh under the
// system's temporary directory and removed with everything in it when the
// compile is done, whatever happened in it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vrz::studio {

class TempDirectory {
 public:
  // Nothing when the directory cannot be made (the reason is in problem).
  static std::optional<TempDirectory> make(std::string* problem);
  TempDirectory(TempDirectory&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempDirectory& operator=(TempDirectory&&) = delete;
  ~TempDirectory();

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  explicit TempDirectory(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace vrz::studio
