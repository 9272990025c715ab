/*
 * Turns words into phone sequences using an alphabet, a phone table and a dictionary of edit
 * scripts, all read by load_lexicon. A lookup upper-cases the word, makes its base pronunciation
 * and, for a variant above 0, applies the script of a matching dictionary entry to that base. The
 * word, base and entry are kept, so next_pronunciation continues from the last lookup. Public
 * calls that allocate turn running out of memory into result 2.
 */
#include "language/lexicon.h"

#include <cctype>
#include <new>

#include "language/byte_reader.h"

namespace vrz::language {

namespace {

// Runs of separators count as one, and leading or trailing ones are skipped, so no token is empty.
std::vector<std::string> split_tokens(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t begin = text.find_first_not_of(separators, at);
    if (begin == std::string_view::npos) break;
    std::size_t end = text.find_first_of(separators, begin);
    if (end == std::string_view::npos) end = text.size();
    tokens.emplace_back(text.substr(begin, end - begin));
    at = end;
  }
  return tokens;
}

// The white space that separates tokens in the alphabet and the phone table.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::optional<std::string> read_text(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string upper_case_word(const std::string& word) {
  std::string upper = word;
  for (char& c : upper) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return upper;
}

void Lexicon::release() {
  language_dir_.clear();
  subdir1_.clear();
  subdir2_.clear();
  external_ = false;
  dictionary_.clear();
  phone_names_.clear();
  phone_count_ = 0;
  letter_codes_.fill(0);
  letter_count_ = 0;
  wide_alphabet_ = false;
  current_word_.clear();
  variant_counter_ = 0;
  current_entry_.reset();
  base_phones_.clear();
}

int Lexicon::load_lexicon(const std::string& language_dir, const std::string& subdir1,
                          const std::string& subdir2, PronunciationSource source) {
  try {
    // Clearing first matters for a reload: read_alphabet can set wide_alphabet_ but never resets
    // it.
    release();
    language_dir_ = language_dir;
    subdir1_ = subdir1;
    subdir2_ = subdir2;
    const int result = load(source);
    // A failure may come after the alphabet or phone table was stored, so everything is cleared
    // again.
    if (result != 0) release();
    return result;
  } catch (const std::bad_alloc&) {
    release();
    return 2;
  }
}

int Lexicon::load(PronunciationSource source) {
  external_ = source == PronunciationSource::kExternalPronouncer;
  std::string base = language_dir_ + "/" + subdir1_;
  // There is no letter-to-sound pronouncer to load.
  if (external_) return 1;
  if (!read_alphabet(base + "/" + kAlphabetFile)) return 1;
  // The alphabet lies in the first subdirectory; the phone table and dictionary lie one level
  // deeper.
  base += "/" + subdir2_ + "/";
  if (!read_phone_table(base + kPhoneTableFile)) return 1;
  auto dictionary = read_pronunciation_dictionary(base + kDictionaryFile);
  if (!dictionary) return 1;
  dictionary_ = std::move(*dictionary);
  return 0;
}

bool Lexicon::read_alphabet(const std::string& path) {
  const auto text = read_text(path);
  if (!text) return false;
  letter_codes_.fill(0);
  letter_count_ = 0;
  for (const std::string& token : split_tokens(*text, kWhiteSpace)) {
    // Codes are bytes and 0 means "no letter": a 256th letter gets none.
    if (token.size() != 1 || letter_count_ == kLetterCodes - 1) continue;
    const auto byte = static_cast<unsigned char>(token[0]);
    // Codes follow file order from 1, so "A B" gives A the code 1 and B the code 2. A letter
    // listed twice keeps its later code, and both listings count.
    letter_codes_[byte] = static_cast<std::uint8_t>(++letter_count_);
    // A single byte above 127 makes the alphabet wide, which changes how every dictionary key is
    // formed.
    if (byte & 0x80) wide_alphabet_ = true;
  }
  return true;
}

bool Lexicon::read_phone_table(const std::string& path) {
  // Without the file the table is empty and "sp" is phone 0.
  const auto text = read_text(path);
  std::vector<std::string> names = text ? split_tokens(*text, kWhiteSpace) : std::vector<std::string>();
  for (const std::string& name : names) {
    if (name.size() > kMaxPhoneNameLength) return false;
  }
  // The count is taken before "sp" is added, so "sp" gets the number right after the last real
  // phone: 3 for the table "a b c".
  phone_count_ = static_cast<int>(names.size());
  names.emplace_back("sp");
  phone_names_ = std::move(names);
  return true;
}

int Lexicon::phone_index(std::string_view name) const {
  // Stops at phone_count_, so the added "sp" at the end of the list is not found.
  for (int i = 0; i < phone_count_; ++i) {
    if (phone_names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string_view Lexicon::phone_name(std::size_t number) const {
  return number < phone_names_.size() ? std::string_view(phone_names_[number]) : std::string_view();
}

std::optional<std::string> Lexicon::dictionary_key(const std::string& upper_word) const {
  // In a narrow alphabet the upper-case bytes are the key as they stand, with no check against the
  // alphabet.
  if (!wide_alphabet_) return upper_word;
  std::string key;
  for (char c : upper_word) {
    const std::uint8_t code = letter_codes_[static_cast<unsigned char>(c)];
    if (code == 0) return std::nullopt;
    key.push_back(static_cast<char>(code));
  }
  return key;
}

int Lexicon::base_pronunciation(const std::string& upper_word, PhoneSequence& out) const {
  for (char c : upper_word) {
    // Checked in narrow alphabets too, so a lookup can fail with 1 for a word that
    // count_pronunciations accepts.
    if (letter_codes_[static_cast<unsigned char>(c)] == 0) return 1;
  }
  // Base pronunciations come only from a letter-to-sound pronouncer; without
  // one the base is empty and the dictionary scripts insert every phone.
  out.clear();
  return 0;
}

void Lexicon::describe(const PhoneSequence& phones, std::string* text) const {
  if (text == nullptr) return;
  text->clear();
  for (std::uint8_t phone : phones) {
    const std::string_view name = phone_name(phone);
    // Numbers without a name, such as 255 with a small phone table, are left out without a double
    // space.
    if (name.empty()) continue;
    if (!text->empty()) *text += ' ';
    *text += name;
  }
}

int Lexicon::take_entry(std::size_t entry, PhoneSequence& out, std::string* text) {
  // Built in a local sequence, so out gets either the whole result or, when it is too long,
  // nothing.
  PhoneSequence phones = apply_edit_script(base_phones_, dictionary_.script(entry));
  if (phones.size() > kMaxPronunciationPhones) {
    out.clear();
    describe(out, text);
    return 1;
  }
  out = std::move(phones);
  describe(out, text);
  // Set only on success; next_pronunciation goes on from this entry.
  current_entry_ = entry;
  return 0;
}

int Lexicon::lookup_pronunciation(const std::string& word, int variant, PhoneSequence& out,
                                  std::string* text) {
  try {
    // After a lookup of variant 0, or one that ends with 4, no entry is current, so
    // next_pronunciation starts at the word's first entry.
    current_entry_.reset();
    variant_counter_ = 0;
    current_word_ = upper_case_word(word);
    if (const int result = base_pronunciation(current_word_, base_phones_); result != 0) {
      // With no current word, next_pronunciation returns 1 instead of continuing a rejected word.
      current_word_.clear();
      return result;
    }
    // Stored before the dictionary search, so the returns with 4 below leave the base in out.
    out = base_phones_;
    describe(out, text);
    if (variant <= 0) return 0;
    const auto key = dictionary_key(current_word_);
    auto entry = key ? dictionary_.first_entry(*key) : std::nullopt;
    if (!entry) return 4;
    // Variants of a word are neighbouring entries with the same key. Variant 3 takes two steps
    // from the first entry, and a different key or the end of the dictionary means there are too
    // few.
    for (int n = 1; n < variant; ++n) {
      const std::size_t next = *entry + 1;
      if (next == dictionary_.size() || dictionary_.key(next) != *key) return 4;
      entry = next;
    }
    const int result = take_entry(*entry, out, text);
    if (result == 0) variant_counter_ = variant;
    return result;
  } catch (const std::bad_alloc&) {
    return 2;
  }
}

int Lexicon::count_pronunciations(const std::string& word, int& count) {
  try {
    const auto key = dictionary_key(upper_case_word(word));
    // count is left unchanged here; a word that has a key but no entries is not an error.
    if (!key) return 1;
    count = dictionary_.count_entries(*key);
    return 0;
  } catch (const std::bad_alloc&) {
    return 2;
  }
}

int Lexicon::next_pronunciation(PhoneSequence& out, std::string* text) {
  try {
    if (current_word_.empty()) return 1;
    const auto key = dictionary_key(current_word_);
    if (!key) return 1;
    std::optional<std::size_t> entry;
    if (current_entry_) {
      // The end is tested before the key is read, and a different key means the word's entries are
      // used up.
      const std::size_t next = *current_entry_ + 1;
      if (next < dictionary_.size() && dictionary_.key(next) == *key) entry = next;
    } else {
      entry = dictionary_.first_entry(*key);
    }
    if (!entry) {
      // Unlike a lookup that returns 4, this clears out. The current entry stays, so a repeated
      // call gives 4 again.
      out.clear();
      describe(out, text);
      return 4;
    }
    const int result = take_entry(*entry, out, text);
    if (result == 0) ++variant_counter_;
    return result;
  } catch (const std::bad_alloc&) {
    return 2;
  }
}

}  // namespace vrz::language
