#include "proof/small_files.h"

#include "proof/package_format.h"
#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

void expect_end(const WordReader& in, const std::string& after) {
  if (!in.at_end()) in.fail(std::to_string(in.remaining()) + " words follow " + after);
}

}  // namespace

std::vector<std::string> decode_word_file(const std::string& bytes) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    words.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

Decoded<SwitchFile> decode_switch_file(const std::vector<std::uint16_t>& words) {
  return decode_words<SwitchFile>(std::string(kSwitchFile), [&] {
    WordReader in(words);
    SwitchFile file;
    file.mean_switch = in.next("mean normalisation switch");
    file.variance_switch = in.next("variance normalisation switch");
    file.low_byte_first = in.next("byte-order flag");
    expect_end(in, "the byte-order flag");
    return file;
  });
}

Decoded<std::uint16_t> decode_static_width_file(const std::vector<std::uint16_t>& words) {
  return decode_words<std::uint16_t>(std::string(kStaticWidthFile), [&] {
    WordReader in(words);
    const std::uint16_t width = in.next("static width");
    expect_end(in, "the static width");
    return width;
  });
}

}  // namespace vrz::proof
