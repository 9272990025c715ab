/*
 * Loads a file's bytes and hands them out as 16-bit words, with positions counted in words rather
 * than bytes. The WordReader methods check what remains before they touch the cursor, and their
 * own faults all end in fail_at, where the fault stays until result turns it into a DecodeError.
 */
#include "proof/word_reader.h"

#include <fstream>
#include <iterator>

namespace vrz::proof {

std::string DecodeError::message() const {
  std::string text = file + ": ";
  // Words are two bytes wide, so word 5 is reported as byte 10.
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

std::optional<DecodeError> partial_word_error(std::string_view bytes, const std::string& file_name) {
  if (bytes.size() % 2 == 0) return std::nullopt;
  // The division rounds down to the index of the incomplete word: 7 bytes hold words 0 to 2, and
  // the error names word 3, byte 6.
  return DecodeError{file_name, bytes.size() / 2, std::nullopt,
                     "the file ends inside a 16-bit word (" + std::to_string(bytes.size()) +
                         " bytes)"};
}

Decoded<std::vector<std::uint16_t>> to_words(std::string_view bytes, Endian order,
                                             const std::string& file_name) {
  // Must come before the read: with an odd count, size() / 2 would silently drop the last byte.
  if (auto error = partial_word_error(bytes, file_name)) return *error;
  ByteCursor cursor(bytes, order);
  std::vector<std::uint16_t> words;
  cursor.u16s(bytes.size() / 2, words);
  return words;
}

bool WordReader::next(std::uint16_t& value, const std::string& what) {
  if (remaining() == 0) return fail(what + " is missing: the file ends here");
  return cursor_.u16(value);
}

bool WordReader::peek(std::uint16_t& value, const std::string& what) {
  const std::size_t at = cursor_.position();
  if (!next(value, what)) return false;
  // Only a successful read needs the cursor put back; at the end of the file next has recorded the
  // fault without reading.
  return cursor_.seek(at);
}

bool WordReader::take(std::size_t count, std::vector<std::uint16_t>& values,
                      const std::string& what) {
  // The whole count is checked first, so a count that is too large reads nothing and the fault
  // names the word where the run would have begun.
  if (count > remaining()) {
    return fail(what + ": " + std::to_string(count) + " words needed, the file has " +
                std::to_string(remaining()) + " left");
  }
  return cursor_.u16s(count, values);
}

bool WordReader::fail_at(std::size_t word, const std::string& what) {
  // Later failures leave the first fault in place, so the error points to where reading first went
  // wrong.
  if (!fault_) fault_ = Fault{word, what};
  return false;
}

}  // namespace vrz::proof
