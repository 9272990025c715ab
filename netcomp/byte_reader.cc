/*
 * Loads a whole file into memory and decodes little-endian integers from such bytes; the cursor
 * moves only after a check that the whole value is there.
 */
#include "netcomp/byte_reader.h"

#include <filesystem>
#include <fstream>

namespace vrz::netcomp {

std::optional<Bytes> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes;
  std::error_code no_size;
  const std::uintmax_t size = std::filesystem::file_size(path, no_size);
  // The size only saves reallocations; without it the loop below still reads to the end.
  if (!no_size) bytes.reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  // The last read is usually short: of 70000 bytes the second read yields 4464 and fails, yet
  // those bytes must be kept.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (!in) break;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool ByteReader::u8(std::uint8_t& value) {
  if (remaining() < 1) return false;
  value = bytes_[position_++];
  return true;
}

bool ByteReader::u16(std::uint16_t& value) {
  if (remaining() < 2) return false;
  value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
  position_ += 2;
  return true;
}

bool ByteReader::u32(std::uint32_t& value) {
  if (remaining() < 4) return false;
  // Each byte is widened before its shift, since 0x80 or more shifted by 24 does not fit a signed
  // int.
  value = static_cast<std::uint32_t>(bytes_[position_]) |
          static_cast<std::uint32_t>(bytes_[position_ + 1]) << 8 |
          static_cast<std::uint32_t>(bytes_[position_ + 2]) << 16 |
          static_cast<std::uint32_t>(bytes_[position_ + 3]) << 24;
  position_ += 4;
  return true;
}

bool ByteReader::i32(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!u32(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

}  // namespace vrz::netcomp
