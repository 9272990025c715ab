#include "proof/word_reader.h"

#include <fstream>
#include <iterator>

namespace vrz::proof {

std::string DecodeError::message() const {
  std::string text = file + ": ";
  if (word) text += "word " + std::to_string(*word) + " (byte " + std::to_string(*word * 2) + "): ";
  if (line) text += "line " + std::to_string(*line) + ": ";
  return text + what;
}

std::optional<std::string> read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

Decoded<std::vector<std::uint16_t>> to_words(const std::string& bytes, ByteOrder order,
                                             const std::string& file_name) {
  if (bytes.size() % 2 != 0) {
    return DecodeError{file_name, bytes.size() / 2, std::nullopt,
                       "the file ends inside a 16-bit word (" + std::to_string(bytes.size()) +
                           " bytes)"};
  }
  std::vector<std::uint16_t> words(bytes.size() / 2);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    words[i] = order == ByteOrder::kLowFirst ? static_cast<std::uint16_t>(first | (second << 8))
                                             : static_cast<std::uint16_t>((first << 8) | second);
  }
  return words;
}

std::uint16_t WordReader::next(const std::string& what) {
  if (at_end()) fail(what + " is missing: the file ends here");
  return words_[position_++];
}

std::vector<std::uint16_t> WordReader::take(std::size_t count, const std::string& what) {
  if (count > remaining()) {
    fail(what + ": " + std::to_string(count) + " words needed, the file has " +
         std::to_string(remaining()) + " left");
  }
  std::vector<std::uint16_t> taken(words_.begin() + static_cast<std::ptrdiff_t>(position_),
                                   words_.begin() + static_cast<std::ptrdiff_t>(position_ + count));
  position_ += count;
  return taken;
}

void WordReader::seek(std::size_t position, const std::string& what) {
  if (position > words_.size()) {
    fail(what + " points to word " + std::to_string(position) + ", beyond the end of the file (" +
         std::to_string(words_.size()) + " words)");
  }
  position_ = position;
}

void WordReader::fail_at(std::size_t word, const std::string& what) {
  throw DecodeFailure{word, what};
}

}  // namespace vrz::proof
