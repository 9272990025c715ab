// Reads a package file's 16-bit words with every access checked: a count or
// position that points outside the file throws DecodeFailure with the
// position, which the file's reader turns into its DecodeError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "proof/decode_result.h"

namespace vrz::proof {

enum class ByteOrder { kLowFirst, kHighFirst };

// The raw bytes of a file; nothing when it cannot be opened.
std::optional<std::string> read_file_bytes(const std::string& path);

// The bytes as 16-bit words. An odd byte count is a DecodeError of file_name.
Decoded<std::vector<std::uint16_t>> to_words(const std::string& bytes, ByteOrder order,
                                             const std::string& file_name);

class WordReader {
 public:
  explicit WordReader(const std::vector<std::uint16_t>& words) : words_(words) {}

  std::size_t position() const { return position_; }
  std::size_t size() const { return words_.size(); }
  std::size_t remaining() const { return words_.size() - position_; }
  bool at_end() const { return position_ == words_.size(); }

  // The next word; `what` names it in the failure when the file has ended.
  std::uint16_t next(const std::string& what);
  // count words more, after checking that the file holds them.
  std::vector<std::uint16_t> take(std::size_t count, const std::string& what);
  void seek(std::size_t position, const std::string& what);

  [[noreturn]] void fail(const std::string& what) const { fail_at(position_, what); }
  [[noreturn]] static void fail_at(std::size_t word, const std::string& what);

 private:
  const std::vector<std::uint16_t>& words_;
  std::size_t position_ = 0;
};

// Runs a reader's body and turns a DecodeFailure into the file's DecodeError.
template <class T, class Body>
Decoded<T> decode_words(const std::string& file_name, Body&& body) {
  try {
    return Decoded<T>(body());
  } catch (const DecodeFailure& failure) {
    return Decoded<T>(DecodeError{file_name, failure.word, std::nullopt, failure.what});
  }
}

}  // namespace vrz::proof
