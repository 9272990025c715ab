/*
 * Creates the pack directory and writes files into it, remembering the names so that write() can
 * refuse a second use of one. Both member functions end in write_pack_file(), which checks the
 * name and does the output but knows nothing of that record.
 */
#include "tools/packbuild/pack_directory.h"

#include <fstream>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

PackDirectory::PackDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (error || !std::filesystem::is_directory(dir_, error)) {
    throw PackBuildError(dir_.string(), 0, "the pack directory cannot be created");
  }
}

void PackDirectory::write(const std::string& name, const std::string& bytes) {
  if (written_.count(name) != 0) {
    throw PackBuildError((dir_ / name).string(), 0, "two parts of the pack write this file");
  }
  overwrite(name, bytes);
}

void PackDirectory::overwrite(const std::string& name, const std::string& bytes) {
  write_pack_file(dir_, name, bytes);
  // Recorded only after the file was written, so a failed write leaves no trace here. Names from
  // overwrite() count too: a later write() of the same name is refused.
  written_.insert(name);
}

void write_pack_file(const std::filesystem::path& pack_dir, const std::string& name,
                     const std::string& bytes) {
  if (!is_plain_file_name(name)) {
    throw PackBuildError(name, 0, "not a plain file name for a pack file");
  }
  const std::filesystem::path target = pack_dir / name;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also sees errors that show up only then, as well
  // as a failed open.
  out.close();
  if (!out) throw PackBuildError(target.string(), 0, "cannot be written");
}

}  // namespace vrz::packbuild
