// Reads a package file's 16-bit words through the byte cursor, in the file's
// byte order, with every access checked. A reader stops at the first thing
// that does not fit: the read returns false, and the word reader keeps that
// fault (its word position and what is wrong) for the file's DecodeError. A
// file reader written as reads that return at the first false can therefore
// never step outside its file, and its caller gets a value either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_cursor.h"
#include "proof/decode_result.h"

namespace vrz::proof {

// The raw bytes of a file; nothing when it cannot be opened.
std::optional<std::string> read_file_bytes(const std::string& path);

// The DecodeError of file_name when its bytes do not end on a whole 16-bit word.
std::optional<DecodeError> partial_word_error(std::string_view bytes, const std::string& file_name);

// The bytes as 16-bit words. An odd byte count is a DecodeError of file_name.
Decoded<std::vector<std::uint16_t>> to_words(std::string_view bytes, Endian order,
                                             const std::string& file_name);

class WordReader {
 public:
  // bytes: whole words; a last odd byte is never read.
  WordReader(std::string_view bytes, Endian order) : cursor_(bytes, order) {}

  std::size_t position() const { return cursor_.position() / 2; }
  std::size_t size() const { return cursor_.size() / 2; }
  std::size_t remaining() const { return size() - position(); }
  bool at_end() const { return position() == size(); }

  // The next word; `what` names it in the fault when the file has ended.
  bool next(std::uint16_t& value, const std::string& what);
  // The next word, left to be read.
  bool peek(std::uint16_t& value, const std::string& what);
  // count words more, after checking that the file holds them.
  bool take(std::size_t count, std::vector<std::uint16_t>& values, const std::string& what);

  // Keep the fault (the first one only) and return false, so that a reader
  // can end with `return in.fail(...)`.
  bool fail(const std::string& what) { return fail_at(position(), what); }
  bool fail_at(std::size_t word, const std::string& what);

  // What the reader made of the file, or the DecodeError of file_name at
  // its fault.
  template <class T>
  Decoded<T> result(const std::string& file_name, T value) const {
    if (fault_) return DecodeError{file_name, fault_->word, std::nullopt, fault_->what};
    return Decoded<T>(std::move(value));
  }

 private:
  struct Fault {
    std::size_t word;
    std::string what;
  };

  ByteCursor cursor_;
  std::optional<Fault> fault_;
};

}  // namespace vrz::proof
