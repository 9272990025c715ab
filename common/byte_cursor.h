// The one reader of binary files: a read position in a buffer of bytes that
// decodes little- or big-endian values. Every read is checked against the
// end of the buffer; one that does not fit returns false and leaves the
// cursor where it was, so no file can make a reader step outside its buffer.
// The language pack's readers, the package readers, the model importer and
// the tests all read through it, and each turns a failed read into an error
// of its own. Tested by byte_cursor_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vrz {

enum class Endian { kLittle, kBig };

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes, Endian endian = Endian::kLittle)
      : bytes_(bytes), endian_(endian) {}
  explicit ByteCursor(std::string_view bytes, Endian endian = Endian::kLittle)
      : ByteCursor(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                   endian) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  bool at_end() const { return position_ == bytes_.size(); }
  Endian endian() const { return endian_; }
  void set_endian(Endian endian) { endian_ = endian; }

  // Inline: the model files are read a value at a time, over a hundred
  // thousand of them.
  bool u8(std::uint8_t& value) {
    if (remaining() < 1) return false;
    value = bytes_[position_++];
    return true;
  }
  bool u16(std::uint16_t& value) {
    if (remaining() < 2) return false;
    value = static_cast<std::uint16_t>(take_value(2));
    return true;
  }
  bool u32(std::uint32_t& value) {
    if (remaining() < 4) return false;
    value = static_cast<std::uint32_t>(take_value(4));
    return true;
  }
  bool i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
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
  // The next n bytes as they are.
  bool bytes(std::size_t n, std::span<const std::uint8_t>& taken) {
    if (remaining() < n) return false;
    taken = bytes_.subspan(position_, n);
    position_ += n;
    return true;
  }
  bool skip(std::size_t n) {
    if (remaining() < n) return false;
    position_ += n;
    return true;
  }
  // A position up to the end itself.
  bool seek(std::size_t position) {
    if (position > bytes_.size()) return false;
    position_ = position;
    return true;
  }

 private:
  // width bytes from the cursor in its byte order; the caller has checked
  // that they are there.
  std::uint64_t take_value(std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t shift = endian_ == Endian::kLittle ? i : width - 1 - i;
      value |= std::uint64_t{bytes_[position_ + i]} << (8 * shift);
    }
    position_ += width;
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  Endian endian_;
};

}  // namespace vrz
