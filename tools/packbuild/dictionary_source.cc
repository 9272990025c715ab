/*
 * Turns the readable lexicon files into tokens, phone names and pronunciations, and numbers the
 * letters of an alphabet. Everything rests on split, whose tokens are copies and so outlive the
 * text. The parsers stop at the first bad entry with a SourceError; whether a dictionary's phones
 * and letters exist in the tables is not checked here.
 */
#include "tools/packbuild/dictionary_source.h"

#include <set>
#include <string_view>

namespace vrz::packbuild {

namespace {

std::vector<std::string> split(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    const std::size_t begin = text.find_first_not_of(separators, at);
    if (begin == std::string_view::npos) return tokens;
    std::size_t end = text.find_first_of(separators, begin);
    if (end == std::string_view::npos) end = text.size();
    tokens.emplace_back(text.substr(begin, end - begin));
    at = end;
  }
}

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::size_t kMaxPhoneName = 20;
// Phone numbers are bytes: 255 is "not found" and the number after the last
// phone is "sp".
constexpr std::size_t kMaxPhones = 254;
// A letter code is one byte and 0 stands for no letter, which leaves 1 to 255.
constexpr int kMaxLetters = 255;

}  // namespace

LetterCodes letter_codes(const std::string& alphabet) {
  LetterCodes letters;
  int count = 0;
  for (const std::string& token : split(alphabet, kWhiteSpace)) {
    // Tokens of several bytes use up no code: "A BC D" gives A the code 1 and D the code 2. A
    // repeated letter does use one and keeps its last: in "A B A", A ends with 3.
    if (token.size() != 1 || count == kMaxLetters) continue;
    const auto byte = static_cast<unsigned char>(token[0]);
    letters.codes[byte] = static_cast<std::uint8_t>(++count);
    if (byte & 0x80) letters.wide = true;
  }
  return letters;
}

std::vector<std::string> parse_phone_table(const std::string& text) {
  std::vector<std::string> phones = split(text, kWhiteSpace);
  std::set<std::string> seen;
  for (const std::string& name : phones) {
    if (name.size() > kMaxPhoneName) {
      throw SourceError(0, "phone name \"" + name + "\" is longer than 20 characters");
    }
    if (name == "sp") throw SourceError(0, "\"sp\" is the word boundary, not a phone of the table");
    // A phone's number is its position, so a name given twice would have two numbers.
    if (!seen.insert(name).second) throw SourceError(0, "phone \"" + name + "\" named twice");
  }
  if (phones.size() > kMaxPhones) throw SourceError(0, "more than 254 phones");
  return phones;
}

std::vector<PronunciationSource> parse_dictionary(const std::string& text) {
  std::vector<PronunciationSource> pronunciations;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    // Counted before the skip below, so blank and comment lines keep later line numbers right.
    ++number;
    // With '\r' as a separator, files with CRLF line ends leave no stray byte on the last phone.
    std::vector<std::string> fields = split(line, " \t\r");
    if (fields.empty() || fields[0][0] == '#') continue;
    if (fields.size() < 2) throw SourceError(number, "a word needs at least one phone");
    PronunciationSource pronunciation;
    pronunciation.word = fields[0];
    pronunciation.phones.assign(fields.begin() + 1, fields.end());
    pronunciation.line = number;
    pronunciations.push_back(std::move(pronunciation));
  }
  return pronunciations;
}

}  // namespace vrz::packbuild
