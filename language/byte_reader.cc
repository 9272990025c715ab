#include "language/byte_reader.h"

#include <filesystem>
#include <fstream>

namespace vrz::language {

std::optional<Bytes> read_file_bytes(const std::string& path) {
  // Only a regular file is read: a pipe, a device or a directory in the pack
  // counts as missing and never blocks the run.
  std::error_code no_status;
  if (!std::filesystem::is_regular_file(path, no_status)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes;
  std::error_code no_size;
  const std::uintmax_t size = std::filesystem::file_size(path, no_size);
  if (!no_size) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace vrz::language
