#include "vocab/magic_word_table.h"

#include "config/line_reader.h"
#include "vocab/pack_file_input.h"
#include "vocab/pack_text_format.h"

namespace vrz {
namespace {

// Adds the entry of one decoded line. Every word, the last one included,
// ends with a blank; what follows the last blank is dropped, and a line
// without a head adds nothing.
void add_magic_line(const std::string& text, MagicWordTable& table) {
  std::string head;
  std::vector<std::string> variants;
  std::string word;
  for (char c : text) {
    if (c != ' ') {
      word += c;
      continue;
    }
    to_upper_ascii(word);
    if (head.empty()) {
      head = std::move(word);
    } else {
      variants.push_back(std::move(word));
    }
    word.clear();
  }
  if (!head.empty()) table[head] = std::move(variants);
}

}  // namespace

bool read_magic_word_table(const std::string& path, MagicWordTable& table) {
  std::ifstream in = open_pack_file(path);
  std::string line;
  while (std::getline(in, line)) {
    add_magic_line(decode_pack_line(line, kMagicWordCharOffset, path), table);
  }
  return true;
}

}  // namespace vrz
