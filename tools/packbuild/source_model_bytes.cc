/*
 * Turns a file held in memory into numbers and texts. The fixed-width reads, take and skip call
 * need before they touch the cursor, so the cursor's own result can go unused there; c_string and
 * line search the held bytes from the cursor's position and then go through take. Faults end in
 * fail_at, with fail supplying the current position.
 */
#include "tools/packbuild/source_model_bytes.h"

#include <bit>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/source_text.h"

namespace vrz::packbuild {

// cursor_ is built from the member bytes_, not from the moved-from parameter, so bytes_ must stay
// declared before cursor_ in the class.
SourceModelBytes::SourceModelBytes(std::string file_name, std::string bytes)
    : file_name_(std::move(file_name)), bytes_(std::move(bytes)), cursor_(bytes_) {}

SourceModelBytes SourceModelBytes::read(const std::filesystem::path& file) {
  return SourceModelBytes(file.string(), read_source_bytes(file));
}

void SourceModelBytes::fail(const std::string& what) const { fail_at(position(), what); }

void SourceModelBytes::fail_at(std::size_t position, const std::string& what) const {
  throw PackBuildError(file_name_, 0, "byte " + std::to_string(position) + ": " + what);
}

void SourceModelBytes::need(std::size_t n) const {
  // Comparing first keeps the subtraction from wrapping: 4 bytes wanted with 1 left are reported
  // as 3 bytes too early.
  if (n > cursor_.remaining()) {
    fail("the file ends " + std::to_string(n - cursor_.remaining()) + " bytes too early");
  }
}

std::uint8_t SourceModelBytes::u8() {
  need(1);
  std::uint8_t value = 0;
  cursor_.u8(value);
  return value;
}

std::uint16_t SourceModelBytes::u16() {
  need(2);
  std::uint16_t value = 0;
  cursor_.u16(value);
  return value;
}

std::uint32_t SourceModelBytes::u32() {
  need(4);
  std::uint32_t value = 0;
  cursor_.u32(value);
  return value;
}

float SourceModelBytes::f32() { return std::bit_cast<float>(u32()); }

std::size_t SourceModelBytes::count(const std::string& what, std::size_t largest, std::size_t smallest) {
  // Taken before the read moves the cursor, so the message points at the count itself, as for a
  // phone count of 300 outside 1..255.
  const std::size_t at = position();
  const std::int32_t n = i32();
  if (n < 0 || static_cast<std::size_t>(n) < smallest || static_cast<std::size_t>(n) > largest) {
    fail_at(at, what + " " + std::to_string(n) + " is outside " + std::to_string(smallest) + ".." +
                    std::to_string(largest));
  }
  return static_cast<std::size_t>(n);
}

std::string SourceModelBytes::c_string(std::size_t largest) {
  const std::size_t end = bytes_.find('\0', position());
  if (end == std::string::npos) fail("a text without its closing NUL byte");
  if (end - position() > largest) fail("a text longer than " + std::to_string(largest) + " bytes");
  std::string text = take(end - position());
  // The NUL is left out of the text but must be passed, or the next read would start on it.
  cursor_.skip(1);
  return text;
}

std::string SourceModelBytes::line(std::size_t largest) {
  const std::size_t end = bytes_.find('\n', position());
  if (end == std::string::npos) fail("a header line without its line end");
  if (end - position() > largest) fail("a header line longer than " + std::to_string(largest) + " bytes");
  std::string text = take(end - position());
  cursor_.skip(1);
  return text;
}

std::string SourceModelBytes::take(std::size_t n) {
  need(n);
  std::string text = bytes_.substr(position(), n);
  cursor_.skip(n);
  return text;
}

void SourceModelBytes::skip(std::size_t n) {
  need(n);
  cursor_.skip(n);
}

void SourceModelBytes::seek(std::size_t position) {
  if (!cursor_.seek(position)) fail("a position beyond the end of the file");
}

}  // namespace vrz::packbuild
