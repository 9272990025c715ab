/*
 * Turns bytes, or a whole file's contents, into 16-bit words in the given byte order.
 */
#include "testutil/file_words.h"

#include "testutil/temp_dir.h"

namespace vrz::testutil {

std::vector<std::uint16_t> words_of(std::string_view bytes, Endian order) {
  ByteCursor cursor(bytes, order);
  std::vector<std::uint16_t> words;
  // The division rounds down, so five bytes ask for two words.
  cursor.u16s(bytes.size() / 2, words);
  return words;
}

std::vector<std::uint16_t> file_words(const std::filesystem::path& file, Endian order) {
  return words_of(read_file(file.string()), order);
}

}  // namespace vrz::testutil
