/*
 * Builds changed copies of the demo pack and reads back what a run wrote, in forms a test can
 * compare directly.
 */
#include "e2e/e2e_support.h"

#include <algorithm>
#include <sstream>

#include "testutil/paths.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::e2e {

std::string demo_variant(const testutil::TempDir& dir, const std::string& name,
                         const std::function<void(packbuild::PackSource&)>& change) {
  // The source is read anew on each call, so one test's change cannot reach another's pack.
  packbuild::PackSource source =
      packbuild::read_pack_source(testutil::source_root() / "packs" / "demo");
  change(source);
  const std::string pack = dir.file(name);
  packbuild::write_pack(source, pack);
  return pack;
}

std::vector<std::pair<std::string, std::string>> directory_files(const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.emplace_back(entry.path().filename().string(), testutil::read_file(entry.path().string()));
  }
  // Directory iteration has no fixed order; sorting by name lets two packages be compared element
  // by element.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> word_file_lines(const std::filesystem::path& package) {
  std::istringstream in(testutil::read_file((package / "boot5502.bin").string()));
  std::vector<std::string> lines;
  // getline drops the newline and still yields a last line without one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vrz::e2e
