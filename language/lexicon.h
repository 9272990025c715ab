// The pronunciation lexicon: the pack's alphabet ("LRS-14.bin"), phone table
// ("LRS-13.bin") and pronunciation dictionary ("LRS-12.bin"). It gives the
// compiler the phone sequence of each grammar word and of its variants.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/edit_script.h"
#include "language/pronunciation_dictionary.h"

namespace vrz::language {

// The lexicon's files in the language directory.
inline constexpr const char* kAlphabetFile = "LRS-14.bin";
inline constexpr const char* kPhoneTableFile = "LRS-13.bin";
inline constexpr const char* kDictionaryFile = "LRS-12.bin";

// Where the words' pronunciations come from: the pack's own lexicon (its
// dictionary and edit scripts), or an external letter-to-sound pronouncer,
// which this compiler does not have, so that a load asking for it fails.
enum class PronunciationSource { kExternalPronouncer, kPackLexicon };

class Lexicon {
 public:
  static constexpr std::size_t kMaxPhoneNameLength = 20;
  static constexpr std::size_t kMaxPronunciationPhones = 100;
  static constexpr std::uint8_t kPhoneNotFound = 255;
  static constexpr int kLetterCodes = 256;

  // Returns 0; 1 when the alphabet or the dictionary is missing or
  // malformed, a phone name is too long or the external pronouncer is asked
  // for; 2 when memory ran out. A failed load leaves the lexicon empty.
  int load_lexicon(const std::string& language_dir, const std::string& subdir1,
                   const std::string& subdir2, PronunciationSource source);

  // Variant 0 gives the base pronunciation; variant n >= 1 the n-th dictionary
  // entry of the word applied to it. Returns 0; 1 when a byte of the word is
  // outside the alphabet or the result is longer than 100 phones; 2 when
  // memory ran out; 4 when the word has fewer than n entries (out then holds
  // the base pronunciation). text, when given, receives the phone names.
  int lookup_pronunciation(const std::string& word, int variant, PhoneSequence& out,
                           std::string* text = nullptr);
  // Number of entries with the word's key. Returns 0; 1 when the alphabet is
  // wide and a byte of the word has no letter code; 2 when memory ran out.
  int count_pronunciations(const std::string& word, int& count);
  // The entry after the one last returned for the word of the last lookup.
  // Returns 0; 4 when there is none (out empty); 1 when there is no current
  // word or the result is too long.
  int next_pronunciation(PhoneSequence& out, std::string* text = nullptr);

  int phone_count() const { return phone_count_; }
  // Phone number of a name; -1 when it is not in the table ("sp" never is,
  // unless the table names it).
  int phone_index(std::string_view name) const;
  // Name of a phone number (the phone count gives "sp"); empty beyond.
  std::string_view phone_name(std::size_t number) const;

  std::uint8_t letter_code(unsigned char byte) const { return letter_codes_[byte]; }
  int letter_count() const { return letter_count_; }
  bool wide_alphabet() const { return wide_alphabet_; }
  const PronunciationDictionary& dictionary() const { return dictionary_; }
  int variant_counter() const { return variant_counter_; }

  void release();

 private:
  int load(PronunciationSource source);
  bool read_alphabet(const std::string& path);
  bool read_phone_table(const std::string& path);
  // The word's dictionary key: the word itself, or its letter codes when the
  // alphabet is wide. Nothing when a byte has no code in a wide alphabet.
  std::optional<std::string> dictionary_key(const std::string& upper_word) const;
  int base_pronunciation(const std::string& upper_word, PhoneSequence& out) const;
  int take_entry(std::size_t entry, PhoneSequence& out, std::string* text);
  void describe(const PhoneSequence& phones, std::string* text) const;

  std::string language_dir_, subdir1_, subdir2_;
  bool external_ = false;
  PronunciationDictionary dictionary_;
  std::vector<std::string> phone_names_;  // phone_count_ names, then "sp"
  int phone_count_ = 0;
  std::array<std::uint8_t, kLetterCodes> letter_codes_{};
  int letter_count_ = 0;
  bool wide_alphabet_ = false;
  std::string current_word_;
  int variant_counter_ = 0;
  std::optional<std::size_t> current_entry_;
  PhoneSequence base_phones_;
};

// Upper-cases ASCII and locale letters by the process's character classes.
std::string upper_case_word(const std::string& word);

}  // namespace vrz::language
