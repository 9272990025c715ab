/*
 * Reads a word file line by line, decodes each line with an offset that depends on its number, and
 * splits the result at the end marker: earlier lines become rule tokens, later ones word values.
 */
#include "vocab/extension_word_file.h"

#include "common/run_error.h"
#include "vocab/pack_file_input.h"
#include "vocab/pack_text_format.h"

namespace vrz {
namespace {

// A value-part line: the word before the first blank, then the number text
// made of every further character that is not a blank.
struct ValueLine {
  std::string word;
  std::string number;
};

ValueLine split_value_line(const std::string& text) {
  ValueLine result;
  std::size_t blank = text.find(' ');
  result.word = text.substr(0, blank);
  if (blank == std::string::npos) return result;
  // Drops further blanks, so "DREI 1 2" gives the number 12.
  for (std::size_t i = blank + 1; i < text.size(); ++i) {
    if (text[i] != ' ') result.number += text[i];
  }
  return result;
}

void add_value(const ValueLine& line, std::map<std::string, std::int32_t>& values,
               const std::string& path) {
  // Tested before the number is parsed, so a repeated word ends the run this way even if its
  // number is malformed.
  if (values.count(line.word) != 0) throw RunError::internal(InternalError::kExtensionNotExpanded);
  std::optional<std::int32_t> value = parse_pack_token(line.number);
  if (!value) report_pack_format_error(path);
  values.emplace(line.word, *value);
}

}  // namespace

bool read_extension_word_file(std::vector<std::string>& words,
                              std::map<std::string, std::int32_t>& values, const std::string& path,
                              const std::string& end_marker) {
  std::ifstream in = open_pack_file(path);
  bool in_value_part = false;
  std::string line;
  // Counts empty lines and markers as well, since the decoding offset follows the position in the
  // file.
  for (std::size_t line_number = 0; std::getline(in, line); ++line_number) {
    const std::string text = decode_pack_line(line, extension_line_offset(line_number), path);
    if (!in_value_part) {
      if (text.find(' ') != std::string::npos) report_pack_format_error(path);
      if (text == end_marker) {
        in_value_part = true;
      } else if (!text.empty()) {
        words.push_back(text);
      }
      continue;
    }
    ValueLine value_line = split_value_line(text);
    // Skips the line whatever its number part holds, as in " 5" or "@END 9".
    if (value_line.word.empty() || value_line.word == end_marker) continue;
    add_value(value_line, values, path);
  }
  return true;
}

}  // namespace vrz
