// The readable source of a pack's lexicon: the alphabet (alphabet.txt), the
// phone table (phones.txt) and the pronunciation dictionary (dictionary.txt,
// one "WORD PH1 PH2 ..." line per pronunciation, several lines for the
// variants of a word, in order).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrz::packbuild {

// A source text that cannot be used; line 0 stands for the text as a whole.
class SourceError : public std::runtime_error {
 public:
  SourceError(std::size_t line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

struct PronunciationSource {
  std::string word;                 // as written; keys are upper-cased
  std::vector<std::string> phones;  // names from the phone table
  std::size_t line = 0;
};

struct LexiconSource {
  std::string alphabet;               // "LRS-14.bin", copied byte for byte
  std::vector<std::string> phones;    // "LRS-13.bin", in phone-number order
  std::vector<PronunciationSource> pronunciations;  // file order
};

// The letter code of every byte value as the compiler assigns them: single
// byte tokens in order get 1, 2, ...; a letter with the top bit set makes the
// alphabet wide (keys are then stored as letter codes).
struct LetterCodes {
  std::array<std::uint8_t, 256> codes{};
  bool wide = false;
};
LetterCodes letter_codes(const std::string& alphabet);

// Phone names separated by white space: at most 20 characters each, each
// once, "sp" (the word boundary) not among them, at most 254 of them.
std::vector<std::string> parse_phone_table(const std::string& text);

// Blank lines and lines starting with '#' are skipped; every other line is a
// word followed by at least one phone name.
std::vector<PronunciationSource> parse_dictionary(const std::string& text);

}  // namespace vrz::packbuild
