/*
 * Opens, rewinds and closes the stream that put writes to, with one failure flag carried from open
 * to close.
 */
#include "netcomp/word_output.h"

namespace vrz::netcomp {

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

void WordOutput::rewind() {
  if (file_ != nullptr && std::fseek(file_, 0, SEEK_SET) != 0) ok_ = false;
}

bool WordOutput::close() {
  if (file_ == nullptr) return false;
  // Buffered bytes that cannot be written show up here.
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  // Freed only after fclose, which still flushes out of this buffer.
  buffer_.reset();
  return ok_;
}

}  // namespace vrz::netcomp
