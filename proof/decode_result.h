// What a package file reader returns: the decoded content, or where and why
// the file does not decode. Package files are untrusted; a reader never reads
// past what the file holds and reports the first thing that does not fit.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vrz::proof {

struct DecodeError {
  std::string file;                 // the package file's name, such as "boot5501.bin"
  std::optional<std::size_t> word;  // 16-bit word position, for binary files
  std::optional<std::size_t> line;  // line number from 1, for text files
  std::string what;

  // "boot5501.bin: word 12 (byte 24): successor 9 of state 2 is not a state"
  std::string message() const;
};

template <class T>
class Decoded {
 public:
  Decoded(T value) : content_(std::move(value)) {}           // NOLINT: implicit by design
  Decoded(DecodeError error) : content_(std::move(error)) {}  // NOLINT

  bool ok() const { return std::holds_alternative<T>(content_); }
  const T& value() const { return std::get<T>(content_); }
  T& value() { return std::get<T>(content_); }
  const DecodeError& error() const { return std::get<DecodeError>(content_); }

 private:
  std::variant<T, DecodeError> content_;
};

}  // namespace vrz::proof
