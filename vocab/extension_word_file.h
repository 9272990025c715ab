// An extension word file of the language pack (named by the extension table):
// a word part, the body of a grammar rule over vocabulary words, then after
// the end marker a value part giving the numeric value of words.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vrz {

struct ExtensionWordFile {
  std::vector<std::string> words;              // word part in file order, repetitions kept
  std::map<std::string, std::int32_t> values;  // value part, each word once
};

// Decodes the scrambled file at path, appending to words and filling values.
// A missing file ends the run with exit status 2; a blank in the word part,
// a token that is not a decimal integer or a value that is not one ends it
// with error 16; a word given twice in the value part with internal error
// 114. Always returns true.
bool read_extension_word_file(std::vector<std::string>& words,
                              std::map<std::string, std::int32_t>& values, const std::string& path,
                              const std::string& end_marker);

}  // namespace vrz
