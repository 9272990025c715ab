#include "tools/packbuild/source_model_bytes.h"

#include <bit>
#include <cstring>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

SourceModelBytes::SourceModelBytes(std::string file_name, std::string bytes)
    : file_name_(std::move(file_name)), bytes_(std::move(bytes)) {}

SourceModelBytes SourceModelBytes::read(const std::filesystem::path& file) {
  return SourceModelBytes(file.string(), read_source_bytes(file));
}

void SourceModelBytes::fail(const std::string& what) const { fail_at(position_, what); }

void SourceModelBytes::fail_at(std::size_t position, const std::string& what) const {
  throw PackBuildError(file_name_, 0, "byte " + std::to_string(position) + ": " + what);
}

void SourceModelBytes::need(std::size_t n) const {
  if (n > bytes_.size() - position_) {
    fail("the file ends " + std::to_string(n - (bytes_.size() - position_)) +
         " bytes too early");
  }
}

std::uint8_t SourceModelBytes::u8() {
  need(1);
  return static_cast<std::uint8_t>(bytes_[position_++]);
}

std::uint16_t SourceModelBytes::u16() {
  need(2);
  std::uint16_t v = 0;
  for (int i = 0; i < 2; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes_[position_ + static_cast<std::size_t>(swapped_ ? 1 - i : i)]);
    v = static_cast<std::uint16_t>(v | b << (8 * i));
  }
  position_ += 2;
  return v;
}

std::uint32_t SourceModelBytes::u32() {
  need(4);
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes_[position_ + static_cast<std::size_t>(swapped_ ? 3 - i : i)]);
    v |= std::uint32_t{b} << (8 * i);
  }
  position_ += 4;
  return v;
}

float SourceModelBytes::f32() { return std::bit_cast<float>(u32()); }

std::size_t SourceModelBytes::count(const std::string& what, std::size_t largest, std::size_t smallest) {
  const std::size_t at = position_;
  const std::int32_t n = i32();
  if (n < 0 || static_cast<std::size_t>(n) < smallest || static_cast<std::size_t>(n) > largest) {
    fail_at(at, what + " " + std::to_string(n) + " is outside " + std::to_string(smallest) + ".." +
                    std::to_string(largest));
  }
  return static_cast<std::size_t>(n);
}

std::string SourceModelBytes::c_string(std::size_t largest) {
  const std::size_t end = bytes_.find('\0', position_);
  if (end == std::string::npos) fail("a text without its closing NUL byte");
  if (end - position_ > largest) fail("a text longer than " + std::to_string(largest) + " bytes");
  std::string text = bytes_.substr(position_, end - position_);
  position_ = end + 1;
  return text;
}

std::string SourceModelBytes::line(std::size_t largest) {
  const std::size_t end = bytes_.find('\n', position_);
  if (end == std::string::npos) fail("a header line without its line end");
  if (end - position_ > largest) fail("a header line longer than " + std::to_string(largest) + " bytes");
  std::string text = bytes_.substr(position_, end - position_);
  position_ = end + 1;
  return text;
}

std::string SourceModelBytes::take(std::size_t n) {
  need(n);
  std::string text = bytes_.substr(position_, n);
  position_ += n;
  return text;
}

void SourceModelBytes::skip(std::size_t n) {
  need(n);
  position_ += n;
}

void SourceModelBytes::seek(std::size_t position) {
  if (position > bytes_.size()) fail("a position beyond the end of the file");
  position_ = position;
}

}  // namespace vrz::packbuild
