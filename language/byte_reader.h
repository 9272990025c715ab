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

namespace vrz::language {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<Bytes> read_file_bytes(const std::string& path);

class ByteReader {
 public:
  explicit ByteReader(const Bytes& bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }
  std::size_t position() const { return position_; }

  // Each returns false, leaving the cursor where it was, when the file ends
  // before the whole value. Inline: the model files are read a value at a
  // time, over a hundred thousand of them.
  bool u8(std::uint8_t& value) {
    if (remaining() < 1) return false;
    value = bytes_[position_++];
    return true;
  }
  bool u16(std::uint16_t& value) {
    if (remaining() < 2) return false;
    value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return true;
  }
  bool u32(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = static_cast<std::uint32_t>(bytes_[position_]) |
            static_cast<std::uint32_t>(bytes_[position_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[position_ + 2]) << 16 |
            static_cast<std::uint32_t>(bytes_[position_ + 3]) << 24;
    position_ += 4;
    return true;
  }
  // count 16-bit values into values (resized to count); false, with values
  // and the cursor untouched, when fewer are left.
  bool u16s(std::uint64_t count, std::vector<std::uint16_t>& values) {
    if (remaining() / 2 < count) return false;
    values.resize(count);
    for (auto& value : values) u16(value);
    return true;
  }
  bool i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }

 private:
  const Bytes& bytes_;
  std::size_t position_ = 0;
};

}  // namespace vrz::language
