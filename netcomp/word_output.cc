#include "netcomp/word_output.h"

namespace vrz::netcomp {

int write_word(std::FILE* file, std::int64_t value, bool low_byte_first) {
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

bool WordOutput::open(const std::string& path, bool low_byte_first) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ != nullptr) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferBytes);
  }
  low_byte_first_ = low_byte_first;
  ok_ = file_ != nullptr;
  return ok_;
}

void WordOutput::put(std::int64_t value) {
  if (file_ == nullptr) return;
  if (write_word(file_, value, low_byte_first_) != kWordWritten) ok_ = false;
}

void WordOutput::rewind() {
  if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) ok_ = false;
}

bool WordOutput::close() {
  if (file_ == nullptr) return false;
  // Buffered bytes that cannot be written show up here.
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  buffer_.reset();
  return ok_;
}

}  // namespace vrz::netcomp
