// Reading of the language pack's binary files: a whole file held as bytes and
// a cursor that decodes little-endian values from it. Every read is checked
// against the bytes that are there, so no file can make a reader step outside
// its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrz::netcomp {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<Bytes> read_file_bytes(const std::string& path);

class ByteReader {
 public:
  explicit ByteReader(const Bytes& bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }
  std::size_t position() const { return position_; }

  // Each returns false, leaving the cursor where it was, when the file ends
  // before the whole value.
  bool u8(std::uint8_t& value);
  bool u16(std::uint16_t& value);
  bool u32(std::uint32_t& value);
  bool i32(std::int32_t& value);

 private:
  const Bytes& bytes_;
  std::size_t position_ = 0;
};

}  // namespace vrz::netcomp
