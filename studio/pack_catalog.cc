/*
 * Builds the list of packs on offer and looks packs up by name. Both factories take a directory
 * only when holds_pack finds the word list in it, then pass it to add, which uses find to make the
 * name unique and stores an absolute path. of_directories stops at the first directory that fails;
 * installed_in skips it.
 */
#include "studio/pack_catalog.h"

#include <algorithm>
#include <filesystem>

#include "vocab/pack_file_names.h"

namespace vrz::studio {
namespace {

namespace fs = std::filesystem;

bool holds_pack(const fs::path& dir) {
  std::error_code ignored;
  return fs::is_regular_file(dir / kWordListFile, ignored);
}

}  // namespace

std::variant<PackCatalog, std::string> PackCatalog::of_directories(const std::vector<std::string>& dirs) {
  PackCatalog catalog;
  for (const std::string& dir : dirs) {
    if (!holds_pack(dir)) return dir + ": no language pack here (it has no " + std::string(kWordListFile) + ")";
    catalog.add(dir);
  }
  return catalog;
}

PackCatalog PackCatalog::installed_in(const std::string& dir) {
  PackCatalog catalog;
  std::error_code error;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    if (holds_pack(entry.path())) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the numbering and the default first pack
  // the same between runs.
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found) catalog.add(path.string());
  return catalog;
}

const Pack* PackCatalog::find(const std::string& name) const {
  if (name.empty()) return packs_.empty() ? nullptr : &packs_.front();
  for (const Pack& pack : packs_) {
    if (pack.name == name) return &pack;
  }
  return nullptr;
}

void PackCatalog::add(const std::string& dir) {
  fs::path path = fs::absolute(dir).lexically_normal();
  // A trailing slash leaves an empty last part, so demo/ is cut back to demo before the name is
  // taken.
  if (!path.has_filename()) path = path.parent_path();
  const std::string base = path.filename().string();
  std::string name = base;
  for (int n = 2; find(name) != nullptr; ++n) name = base + " (" + std::to_string(n) + ")";
  packs_.push_back({name, path.string()});
}

}  // namespace vrz::studio
