/*
 * Decodes the word file by splitting it into lines, and the switch and static width files by
 * reading their words in a fixed order through a WordReader, which then supplies the result.
 */
#include "proof/small_files.h"

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

// A file longer than its layout is a failure, not read in part.
bool expect_end(WordReader& in, const std::string& after) {
  if (in.at_end()) return true;
  return in.fail(std::to_string(in.remaining()) + " words follow " + after);
}

bool read_switches(WordReader& in, SwitchFile& file) {
  return in.next(file.mean_switch, "mean normalisation switch") &&
         in.next(file.variance_switch, "variance normalisation switch") &&
         in.next(file.low_byte_first, "byte-order flag") && expect_end(in, "the byte-order flag");
}

bool read_static_width(WordReader& in, std::uint16_t& width) {
  return in.next(width, "static width") && expect_end(in, "the static width");
}

}  // namespace

std::vector<std::string> decode_word_file(const std::string& bytes) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Blank lines stay as empty words, since dropping one would shift the position of every later
    // word. "A\n" gives only A, because start then equals the size and the loop ends.
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    words.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

Decoded<SwitchFile> decode_switch_file(std::string_view bytes, Endian order) {
  WordReader in(bytes, order);
  SwitchFile file;
  // The returned bool is dropped because the outcome is taken from the reader.
  read_switches(in, file);
  return in.result(std::string(kSwitchFile), file);
}

Decoded<std::uint16_t> decode_static_width_file(std::string_view bytes, Endian order) {
  WordReader in(bytes, order);
  std::uint16_t width = 0;
  read_static_width(in, width);
  return in.result(std::string(kStaticWidthFile), width);
}

}  // namespace vrz::proof
