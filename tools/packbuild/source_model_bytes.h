// The bytes of one file of an imported acoustic model, read through the byte
// cursor (common/byte_cursor.h). Every read is checked against the end of
// the file, and every fault becomes a PackBuildError that names the file and
// the byte position, so that a truncated or damaged model can only fail the
// build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "common/byte_cursor.h"

namespace vrz::packbuild {

class SourceModelBytes {
 public:
  SourceModelBytes(std::string file_name, std::string bytes);
  // The cursor reads the bytes held here: neither is copied or moved.
  SourceModelBytes(const SourceModelBytes&) = delete;
  SourceModelBytes& operator=(const SourceModelBytes&) = delete;
  // Reads the whole file; PackBuildError when it cannot be read.
  static SourceModelBytes read(const std::filesystem::path& file);

  std::size_t position() const { return cursor_.position(); }
  std::size_t size() const { return cursor_.size(); }
  bool at_end() const { return cursor_.at_end(); }
  const std::string& file_name() const { return file_name_; }

  // Multi-byte values in the file's byte order (little-endian unless
  // set_swapped).
  void set_swapped(bool swapped) { cursor_.set_endian(swapped ? Endian::kBig : Endian::kLittle); }
  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  float f32();
  // A count from `smallest` to `largest`.
  std::size_t count(const std::string& what, std::size_t largest, std::size_t smallest = 1);
  // A NUL-terminated string, at most `largest` bytes before the NUL.
  std::string c_string(std::size_t largest);
  // A line ending in '\n' (not included), at most `largest` bytes.
  std::string line(std::size_t largest);
  // The next n bytes as they are.
  std::string take(std::size_t n);
  void skip(std::size_t n);
  void seek(std::size_t position);

  // Throws PackBuildError: "FILE: byte N: what".
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void fail_at(std::size_t position, const std::string& what) const;

 private:
  // Fails the build when fewer than n bytes are left.
  void need(std::size_t n) const;

  std::string file_name_;
  std::string bytes_;
  ByteCursor cursor_;
};

}  // namespace vrz::packbuild
