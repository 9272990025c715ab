/*
 * Reads pronouncing dictionaries with numbered alternates and merges them into one lexicon, its
 * word list and notes on what was skipped. Parsing groups the pronunciations of a word and orders
 * them by number; merging pools the words of the files by upper-cased spelling, then drops what
 * the pack cannot hold. The merger's steps share one map of words, where a dropped word stays but
 * is marked as not kept, and each later step passes over it. Unsuitable words only lead to notes,
 * while a bad phone name or too many phones throws SourceError.
 */
#include "tools/packbuild/dictionary_import.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace vrz::packbuild {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::size_t kMaxPhoneName = 20;
constexpr std::size_t kMaxPhones = 254;
// Keys spelled as letter codes hold codes up to 127.
constexpr std::size_t kMaxWideLetters = 127;

// The fields are views into the line, so the text behind it must outlive them. An empty or blank
// line gives no fields.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t begin = line.find_first_not_of(kWhiteSpace, at);
    if (begin == std::string_view::npos) return fields;
    std::size_t end = line.find_first_of(kWhiteSpace, begin);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(begin, end - begin));
    at = end;
  }
}

// The word list and the front end upper-case ASCII letters only.
std::string upper_ascii(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) {
    // Bytes above ASCII stay as they are, so two spellings that differ only in the case of such a
    // letter remain separate words.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

struct WordToken {
  std::string_view word;
  unsigned long long number = 1;  // the plain word is the first pronunciation
};

// "WORD(n)" with n decimal and WORD not empty; anything else is a plain word.
WordToken word_token(std::string_view token) {
  // The last parenthesis counts, so A(B)(2) is pronunciation 2 of A(B). The shortest numbered
  // token has four characters, as in A(1), and AB() fails the test for at least one character
  // between the parentheses.
  const std::size_t open = token.rfind('(');
  if (token.size() < 4 || token.back() != ')' || open == std::string_view::npos || open == 0 ||
      open + 2 >= token.size()) {
    return {token};
  }
  const char* first = token.data() + open + 1;
  const char* last = token.data() + token.size() - 1;
  unsigned long long number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // The number must fill the parentheses and fit the type; A(2X) or an overflowing number leaves
  // the whole token as the word.
  if (error != std::errc() || end != last) return {token};
  return {token.substr(0, open), number};
}

}  // namespace

// Throws at the first offending name, with the line of its pronunciation. It looks at each
// pronunciation given, including those of words that a later merge would skip.
void check_phone_names(const std::vector<PronunciationSource>& pronunciations) {
  for (const PronunciationSource& pronunciation : pronunciations) {
    for (const std::string& name : pronunciation.phones) {
      if (name.size() > kMaxPhoneName) {
        throw SourceError(pronunciation.line, "phone name \"" + name + "\" is longer than 20 characters");
      }
      if (name == "sp") throw SourceError(pronunciation.line, "\"sp\" is the word boundary, not a phone");
    }
  }
}

// Collects the lines into one group per word, ignoring ASCII case, then sorts within each group.
// Given READ(2) followed by READ, the plain word comes out first, since it counts as number 1.
// Words themselves keep the order of their first appearance, and each pronunciation keeps its own
// spelling and line.
std::vector<PronunciationSource> parse_alternates_dictionary(const std::string& text) {
  struct Numbered {
    unsigned long long number;
    PronunciationSource pronunciation;
  };
  std::map<std::string, std::size_t> group_of_word;
  std::vector<std::vector<Numbered>> groups;  // one per word, first appearance first
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string_view> fields =
        fields_of(std::string_view(text).substr(start, end - start));
    // Steps past the newline, or past the end of the text when the last line has none, which ends
    // the loop.
    start = end + 1;
    // Counted before the skip below, so blank and comment lines keep the numbers true to the file.
    ++number;
    if (fields.empty() || fields[0].substr(0, 3) == ";;;") continue;
    const WordToken token = word_token(fields[0]);
    PronunciationSource pronunciation{std::string(token.word), {}, number};
    // A field starting with # ends the phones, while a # inside a field is part of it. Fields are
    // never empty, so reading their first character is valid.
    for (std::size_t i = 1; i < fields.size() && fields[i][0] != '#'; ++i) {
      pronunciation.phones.emplace_back(fields[i]);
    }
    // For a word seen before, emplace changes nothing and returns the old index. An index is held
    // rather than a reference because groups may reallocate as it grows.
    const auto [group, added] = group_of_word.emplace(upper_ascii(token.word), groups.size());
    if (added) groups.emplace_back();
    groups[group->second].push_back({token.number, std::move(pronunciation)});
  }
  std::vector<PronunciationSource> pronunciations;
  for (std::vector<Numbered>& group : groups) {
    // Stability matters for repeated numbers: a word listed twice without a number keeps its lines
    // in file order.
    std::stable_sort(group.begin(), group.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    for (Numbered& entry : group) pronunciations.push_back(std::move(entry.pronunciation));
  }
  check_phone_names(pronunciations);
  return pronunciations;
}

namespace {

// Why a word or one of its pronunciations stays out of the pack.
enum class Skip {
  comment_word,
  continued_word,
  no_letter,
  too_many_letters,
  compound_clash,
  no_pronunciation,
  no_phones,
  too_long,
};

// Each phrase completes the sentence built by tell, after the count and the noun, so it must read
// well after both "1 word" and "2 words".
std::string skip_text(Skip reason) {
  switch (reason) {
    case Skip::comment_word:
      return "beginning with '#' (the word list would read them as comments)";
    case Skip::continued_word:
      return "ending in a backslash (the word list would read a line continuation)";
    case Skip::no_letter:
      return "holding a byte that no letter of the alphabet can stand for";
    case Skip::too_many_letters:
      return "needing a letter beyond the 127 of a wide alphabet";
    case Skip::compound_clash:
      return "that are empty or another word once their underscores are removed";
    case Skip::no_pronunciation:
      return "without a pronunciation left";
    case Skip::no_phones:
      return "without phones";
    case Skip::too_long:
      return "longer than " + std::to_string(kMaxImportedPhones) + " phones";
  }
  return {};
}

// Points into the caller's ImportFile list, which must stay in place and unchanged while the
// Merger works.
struct Origin {
  const PronunciationSource* pronunciation;
  const std::string* file;
};

struct ImportedWord {
  std::vector<Origin> pronunciations;
  std::string key;  // the dictionary key: the word without underscores
  // Once false it is never set back, and the word takes no further part in keys, letters, phones
  // or output.
  bool kept = true;
};

// Holds the pooled words and the tallies of what was dropped. Its run is meant for a single use,
// since the counts build up in the members. Each word has at least one origin from the constructor
// on, which skip_word relies on.
class Merger {
 public:
  explicit Merger(const std::vector<ImportFile>& files);
  DictionaryImport run();

 private:
  void skip_word(ImportedWord& entry, Skip reason);
  void check_word(const std::string& word, ImportedWord& entry);
  void claim_keys();
  void check_letters();
  std::string alphabet() const;
  std::vector<std::string> phones() const;
  void tell(const char* what, const std::map<Skip, std::size_t>& counts,
            const std::map<Skip, Origin>& examples, DictionaryImport& out) const;

  // The map's byte order sets the order of the word list and the pronunciations, and decides which
  // word counts as the first example.
  std::map<std::string, ImportedWord> words_;  // by the word-list form
  std::size_t files_ = 0;
  std::map<Skip, std::size_t> skipped_words_, skipped_pronunciations_;
  std::map<Skip, Origin> word_examples_, pronunciation_examples_;
};

Merger::Merger(const std::vector<ImportFile>& files) : files_(files.size()) {
  for (const ImportFile& file : files) {
    for (const PronunciationSource& pronunciation : file.pronunciations) {
      // A word found in several files gets the pronunciations of the earlier file first.
      words_[upper_ascii(pronunciation.word)].pronunciations.push_back({&pronunciation, &file.name});
    }
  }
}

void Merger::skip_word(ImportedWord& entry, Skip reason) {
  entry.kept = false;
  ++skipped_words_[reason];
  // Only the first example for a reason is kept; try_emplace ignores the rest.
  word_examples_.try_emplace(reason, entry.pronunciations.front());
}

// Expects a word that is not empty, as it reads the first and last characters. Pronunciations are
// dropped one by one, and the word goes only when none remains; it is then counted among the words
// as well as its pronunciations.
void Merger::check_word(const std::string& word, ImportedWord& entry) {
  if (word.front() == '#') return skip_word(entry, Skip::comment_word);
  if (word.back() == '\\') return skip_word(entry, Skip::continued_word);
  if (word.find('\0') != std::string::npos) return skip_word(entry, Skip::no_letter);
  std::vector<Origin> usable;
  for (const Origin& origin : entry.pronunciations) {
    const std::size_t phones = origin.pronunciation->phones.size();
    const std::optional<Skip> reason = phones == 0                    ? std::optional(Skip::no_phones)
                                       : phones > kMaxImportedPhones ? std::optional(Skip::too_long)
                                                                     : std::nullopt;
    if (!reason) {
      usable.push_back(origin);
      continue;
    }
    ++skipped_pronunciations_[*reason];
    pronunciation_examples_.try_emplace(*reason, origin);
  }
  // Returns before the list is replaced, so skip_word still finds an origin to name as its
  // example.
  if (usable.empty()) return skip_word(entry, Skip::no_pronunciation);
  entry.pronunciations = std::move(usable);
}

// The front end drops the underscores of a word-list entry before the word
// reaches the compiler, so the dictionary knows a compound by its key
// without them; words without underscores keep their keys first.
void Merger::claim_keys() {
  // Two passes are needed so that a plain word wins wherever it sorts: AB keeps its key and A_B is
  // skipped. Between compounds the first in map order wins, so AB_C takes ABC and A_BC is skipped.
  std::set<std::string> taken;
  for (auto& [word, entry] : words_) {
    if (entry.kept && word.find('_') == std::string::npos) {
      entry.key = word;
      taken.insert(word);
    }
  }
  for (auto& [word, entry] : words_) {
    if (!entry.kept || word.find('_') == std::string::npos) continue;
    std::string key = word;
    key.erase(std::remove(key.begin(), key.end(), '_'), key.end());
    if (key.empty() || !taken.insert(key).second) {
      skip_word(entry, Skip::compound_clash);
      continue;
    }
    entry.key = std::move(key);
  }
}

// Keys are spelled out in bytes below 0x80; a byte above makes the alphabet
// wide, and keys are then spelled in letter codes, which reach 127 only. The
// lowest 127 bytes become letters; words needing another one stay out.
void Merger::check_letters() {
  // Works on keys, so it must follow claim_keys; an underscore then uses up no letter.
  std::set<unsigned char> bytes;
  for (const auto& [word, entry] : words_) {
    if (entry.kept) bytes.insert(entry.key.begin(), entry.key.end());
  }
  // The emptiness test comes first because an empty set has no last element to read.
  if (bytes.empty() || *bytes.rbegin() < 0x80 || bytes.size() <= kMaxWideLetters) return;
  const unsigned char last_letter = *std::next(bytes.begin(), kMaxWideLetters - 1);
  // Dropping a word here cannot wrong a compound that lost the same key earlier, as its letters
  // would not have fitted either.
  for (auto& [word, entry] : words_) {
    if (!entry.kept) continue;
    const bool fits = std::all_of(entry.key.begin(), entry.key.end(),
                                  [&](char c) { return static_cast<unsigned char>(c) <= last_letter; });
    if (!fits) skip_word(entry, Skip::too_many_letters);
  }
}

// Gathers the bytes afresh, because check_letters may have dropped words. They are written in
// ascending order with a space between, and with no words left the text is a lone newline.
std::string Merger::alphabet() const {
  std::set<unsigned char> bytes;
  for (const auto& [word, entry] : words_) {
    if (entry.kept) bytes.insert(entry.key.begin(), entry.key.end());
  }
  std::string text;
  for (unsigned char byte : bytes) {
    if (!text.empty()) text.push_back(' ');
    text.push_back(static_cast<char>(byte));
  }
  return text + "\n";
}

// Only phones of kept words and usable pronunciations count towards the limit. The sorted order
// fixes the phone numbers, since encode_dictionary numbers them by position.
std::vector<std::string> Merger::phones() const {
  std::set<std::string> names;
  for (const auto& [word, entry] : words_) {
    if (!entry.kept) continue;
    for (const Origin& origin : entry.pronunciations) {
      names.insert(origin.pronunciation->phones.begin(), origin.pronunciation->phones.end());
    }
  }
  if (names.size() > kMaxPhones) {
    throw SourceError(0, "the dictionaries use " + std::to_string(names.size()) +
                             " phones; a phone table holds at most 254");
  }
  return {names.begin(), names.end()};
}

void Merger::tell(const char* what, const std::map<Skip, std::size_t>& counts,
                  const std::map<Skip, Origin>& examples, DictionaryImport& out) const {
  for (const auto& [reason, count] : counts) {
    // An example exists for each counted reason, because both maps are filled together; at would
    // throw otherwise.
    const Origin& example = examples.at(reason);
    out.notes.push_back("skipped " + std::to_string(count) + " " + what + (count == 1 ? " " : "s ") +
                        skip_text(reason) + ", first \"" + example.pronunciation->word + "\" at " +
                        *example.file + ":" + std::to_string(example.pronunciation->line));
  }
}

DictionaryImport Merger::run() {
  // The order of the three steps matters: unusable words must be gone before they can claim a key,
  // and keys must be settled before their letters are counted.
  for (auto& [word, entry] : words_) check_word(word, entry);
  claim_keys();
  check_letters();

  DictionaryImport out;
  out.lexicon.alphabet = alphabet();
  out.lexicon.phones = phones();
  std::size_t kept = 0;
  for (const auto& [word, entry] : words_) {
    if (!entry.kept) continue;
    ++kept;
    // The word list keeps the underscores, while the lexicon below gets the key without them: A_B
    // is listed as such but pronounced under AB.
    out.words += word + "\n";
    for (const Origin& origin : entry.pronunciations) {
      // The source line travels along, so that an error raised later by the encoder can still name
      // it.
      out.lexicon.pronunciations.push_back(
          {entry.key, origin.pronunciation->phones, origin.pronunciation->line});
    }
  }
  out.notes.push_back("imported " + std::to_string(kept) + " words with " +
                      std::to_string(out.lexicon.pronunciations.size()) + " pronunciations and " +
                      std::to_string(out.lexicon.phones.size()) + " phones from " +
                      std::to_string(files_) + (files_ == 1 ? " file" : " files"));
  tell("word", skipped_words_, word_examples_, out);
  tell("pronunciation", skipped_pronunciations_, pronunciation_examples_, out);
  return out;
}

}  // namespace

// The Merger is a temporary that ends with this call, so its pointers into files do not outlive
// the list.
DictionaryImport merge_imported_dictionaries(const std::vector<ImportFile>& files) {
  return Merger(files).run();
}

}  // namespace vrz::packbuild
