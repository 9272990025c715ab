#include "studio/zip_archive.h"

#include <zip.h>

#include <memory>

namespace vrz::studio {
namespace {

std::string source_problem(zip_source_t* source, const std::string& what) {
  return what + ": " + zip_error_strerror(zip_source_error(source));
}

// The archive is written into a buffer source that libzip grows; closing the
// archive finishes it there, and the source then hands its bytes back.
std::variant<std::string, ZipProblem> archive_bytes(zip_source_t* source) {
  if (zip_source_open(source) < 0) return ZipProblem{source_problem(source, "cannot read the archive back")};
  zip_source_seek(source, 0, SEEK_END);
  const zip_int64_t size = zip_source_tell(source);
  zip_source_seek(source, 0, SEEK_SET);
  std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read != size) return ZipProblem{source_problem(source, "cannot read the archive back")};
  return bytes;
}

}  // namespace

std::variant<std::string, ZipProblem> zip_files(const std::map<std::string, std::string>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) return ZipProblem{zip_error_strerror(&error)};
  // The archive must not free the buffer when it closes: its bytes are read after.
  zip_source_keep(buffer);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> owned(buffer, zip_source_free);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) return ZipProblem{zip_error_strerror(&error)};
  for (const auto& [name, bytes] : files) {
    zip_source_t* file = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (file == nullptr || zip_file_add(archive, name.c_str(), file, ZIP_FL_ENC_UTF_8) < 0) {
      if (file != nullptr) zip_source_free(file);
      const std::string problem = zip_strerror(archive);
      zip_discard(archive);
      return ZipProblem{"cannot add " + name + ": " + problem};
    }
  }
  if (zip_close(archive) < 0) {
    const std::string problem = zip_strerror(archive);
    zip_discard(archive);
    return ZipProblem{"cannot finish the archive: " + problem};
  }
  return archive_bytes(buffer);
}

}  // namespace vrz::studio
