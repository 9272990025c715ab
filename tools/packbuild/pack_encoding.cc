/*
 * Builds pack text in two stages: readable lines from the source structures, then their encoded
 * form, with a line feed after each line that is not itself encoded. The extension table has no
 * second stage and stays plain text.
 */
#include "tools/packbuild/pack_encoding.h"

#include "vocab/pack_file_names.h"
#include "vocab/pack_text_format.h"

namespace vrz::packbuild {

std::vector<std::string> magic_word_table_lines(const std::vector<MagicWordSource>& magic_words) {
  std::vector<std::string> lines;
  for (const MagicWordSource& entry : magic_words) {
    // The word AB with the variant C gives "AB C ", and a word without variants still gets its
    // blank.
    std::string line = entry.word + " ";
    for (const std::string& variant : entry.variants) line += variant + " ";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> extension_word_lines(const ExtensionSource& extension) {
  std::vector<std::string> lines = extension.words;
  lines.emplace_back(kExtensionEndMarker);
  for (const ExtensionValue& value : extension.values) {
    lines.push_back(value.word + " " + std::to_string(value.value));
  }
  return lines;
}

std::string extension_table_text(const std::vector<ExtensionSource>& extensions) {
  std::string text;
  for (const ExtensionSource& extension : extensions) {
    text += extension.key + " " + extension.file + "\n";
  }
  return text;
}

std::string encode_magic_word_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += encode_pack_line(line, kMagicWordCharOffset) + "\n";
  return bytes;
}

std::string encode_extension_word_lines(const std::vector<std::string>& lines) {
  std::string bytes;
  // The offset follows the line's index in the whole file, end marker included, so adding or
  // dropping a line shifts the index of those after it.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += encode_pack_line(lines[i], extension_line_offset(i)) + "\n";
  }
  return bytes;
}

}  // namespace vrz::packbuild
