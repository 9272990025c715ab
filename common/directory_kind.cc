/*
 * Classifies a path by its status and by the names in it, without opening a file. The checks go in
 * order of precedence: existence, being a directory, the two package files, then a scan for pack
 * file names. A package file therefore outranks pack files beside it.
 */
#include "common/directory_kind.h"

#include <algorithm>
#include <filesystem>

#include "common/package_layout.h"

namespace vrz {

namespace fs = std::filesystem;

bool is_pack_file_name(std::string_view name) {
  constexpr std::string_view kPrefix = "LRS-";
  constexpr std::string_view kSuffix = ".bin";
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  // The length cannot wrap below zero: the prefix and the suffix share no character, so a name
  // with both has at least eight. "LRS-.bin" leaves an empty number, which is refused.
  const std::string_view number =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return !number.empty() &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DirectoryKind directory_kind(const std::string& path) {
  // "pack/" names a file called pack as much as "pack" does.
  std::string named = path;
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  std::error_code ec;
  const fs::file_status status = fs::status(named, ec);
  if (!fs::exists(status)) return DirectoryKind::kAbsent;
  if (!fs::is_directory(status)) return DirectoryKind::kNotDirectory;
  for (std::string_view name : {kNetworkFile, kCommandFile}) {
    if (fs::exists(fs::path(named) / name, ec)) return DirectoryKind::kPackage;
  }
  // A directory that cannot be listed ends the loop through ec and counts as kOther instead of
  // throwing.
  for (fs::directory_iterator it(named, ec), end; !ec && it != end; it.increment(ec)) {
    if (is_pack_file_name(it->path().filename().string())) return DirectoryKind::kLanguagePack;
  }
  return DirectoryKind::kOther;
}

}  // namespace vrz
