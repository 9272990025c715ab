// Output of the compiler's binary files: 16-bit values written one at a time
// in the selected byte order, each checked against the range a word holds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vrz::netcomp {

// Values a word can take: signed and unsigned 16-bit numbers.
inline constexpr std::int64_t kMinWordValue = -32768;
inline constexpr std::int64_t kMaxWordValue = 65535;

// write_word results.
inline constexpr int kWordWritten = 0;
inline constexpr int kWordNotWritten = 1;   // a byte could not be written
inline constexpr int kWordOutOfRange = -1;  // nothing written

// Writes the low 16 bits of value, low byte first when low_byte_first is
// set, else high byte first. Inline, as the package's words are written one
// at a time.
inline int write_word(std::FILE* file, std::int64_t value, bool low_byte_first) {
  if (value < kMinWordValue || value > kMaxWordValue) return kWordOutOfRange;
  const auto word = static_cast<std::uint16_t>(value);
  const int low = word & 0xFF;
  const int high = word >> 8;
  const int first = low_byte_first ? low : high;
  const int second = low_byte_first ? high : low;
  // Each output file belongs to one thread, so the stream's lock is not needed.
  const bool written = putc_unlocked(first, file) != EOF && putc_unlocked(second, file) != EOF;
  return written ? kWordWritten : kWordNotWritten;
}

// One output file opened for writing (emptied), that keeps writing after a
// failed value and remembers that one failed.
class WordOutput {
 public:
  WordOutput() = default;
  WordOutput(const WordOutput&) = delete;
  WordOutput& operator=(const WordOutput&) = delete;
  ~WordOutput() { close(); }

  // False when the file cannot be opened.
  bool open(const std::string& path, bool low_byte_first);
  void put(std::int64_t value) {
    if (file_ == nullptr) return;
    if (write_word(file_, value, low_byte_first_) != kWordWritten) ok_ = false;
  }
  // Goes back to the file's first word.
  void rewind();
  // Closes the file; true when it was open and every value and byte went in.
  bool close();
  bool ok() const { return file_ != nullptr && ok_; }

 private:
  // The model files run to tens of kilobytes: a larger buffer than stdio's
  // page-sized one writes each in a few calls.
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 16;

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer while it is open
  bool low_byte_first_ = false;
  bool ok_ = false;
};

}  // namespace vrz::netcomp
