/*
 * Turns a lexicon source into the two byte strings the pack stores, the phone table and the
 * prefix-shared dictionary. Each pronunciation becomes a key and a script, checked against the
 * alphabet and the phone table on the way; the entries are then sorted, and each is written as its
 * difference from the one before. The sort has to precede the writing, since a shared prefix
 * refers to the neighbour just written. A pronunciation that cannot be encoded raises SourceError
 * with its line.
 */
#include "tools/packbuild/dictionary_encoding.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "language/dictionary_format.h"
#include "language/pronunciation_dictionary.h"

namespace vrz::packbuild {

namespace fmt = language::dictionary_format;

namespace {

struct Entry {
  std::string key;
  std::string script;
};

std::size_t common_prefix(const std::string& a, const std::string& b, std::size_t limit) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && n < limit && a[n] == b[n]) ++n;
  return n;
}

std::string entry_key(const PronunciationSource& source, const LetterCodes& letters) {
  std::string key;
  for (char c : source.word) {
    const auto byte = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    const std::uint8_t code = letters.codes[byte];
    if (code == 0) {
      throw SourceError(source.line, "\"" + source.word + "\" has a letter outside the alphabet");
    }
    // A narrow alphabet stores the upper-cased byte itself, a wide one the letter's code. Either
    // must stay within kMaxKeyByte, because a shared-prefix count is written as a high byte in the
    // same place.
    const std::uint8_t stored = letters.wide ? code : byte;
    if (stored > fmt::kMaxKeyByte) {
      throw SourceError(source.line, "\"" + source.word + "\" has a letter code above 127");
    }
    key.push_back(static_cast<char>(stored));
  }
  return key;
}

// The pronunciation as inserts on an empty base: (insert at i, phone i).
std::string entry_script(const PronunciationSource& source,
                         const std::map<std::string, std::uint8_t>& phone_numbers) {
  // A phone takes two script bytes, so 63 phones make 126 and 64 would make 128.
  if (source.phones.size() * 2 > fmt::kMaxScriptHeaderCount) {
    throw SourceError(source.line, "more than 63 phones");
  }
  std::string script;
  for (std::size_t i = 0; i < source.phones.size(); ++i) {
    const auto found = phone_numbers.find(source.phones[i]);
    if (found == phone_numbers.end()) {
      throw SourceError(source.line, "phone \"" + source.phones[i] + "\" is not in the phone table");
    }
    const std::size_t target = std::min<std::size_t>(i, fmt::kMaxTarget);
    script.push_back(static_cast<char>(fmt::kInsertFirst + target));
    script.push_back(static_cast<char>(found->second));
  }
  return script;
}

void append_entry(const Entry* previous, const Entry& entry, std::string& out) {
  const std::size_t shared_key =
      previous ? common_prefix(previous->key, entry.key, fmt::kMaxSharedKeyPrefix) : 0;
  if (shared_key >= fmt::kMinSharedKeyPrefix) {
    // Two shared letters are written as 254: ABE after ABC becomes 254 and E.
    out.push_back(static_cast<char>(256 - shared_key));
    out += entry.key.substr(shared_key);
  } else {
    out += entry.key;
  }
  // Sharing one script byte would cost the count byte it saves.
  const std::size_t shared_script =
      previous ? common_prefix(previous->script, entry.script, fmt::kSharedScriptLimit - 1) : 0;
  std::string own = entry.script;
  // In hex, script 80 03 81 07 after 80 03 81 04 shares three bytes, so it shrinks to the count 03
  // and the byte 07, and the header counts those two.
  if (shared_script >= 2) {
    own = std::string(1, static_cast<char>(shared_script)) + entry.script.substr(shared_script);
  }
  out.push_back(static_cast<char>(fmt::kScriptHeaderBase + own.size()));
  out += own;
}

}  // namespace

std::string encode_phone_table(const std::vector<std::string>& phones) {
  std::string text;
  for (const std::string& phone : phones) text += phone + "\n";
  return text;
}

std::string encode_dictionary(const LexiconSource& lexicon) {
  const LetterCodes letters = letter_codes(lexicon.alphabet);
  std::map<std::string, std::uint8_t> phone_numbers;
  for (std::size_t i = 0; i < lexicon.phones.size(); ++i) {
    // A phone's number is its position, so the table written by encode_phone_table must list the
    // same names in the same order.
    phone_numbers.emplace(lexicon.phones[i], static_cast<std::uint8_t>(i));
  }
  std::vector<Entry> entries;
  for (const PronunciationSource& source : lexicon.pronunciations) {
    entries.push_back({entry_key(source, letters), entry_script(source, phone_numbers)});
  }
  // Variants of a word keep their order in the source.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return language::key_less(a.key, b.key);
  });

  std::string data(1, static_cast<char>(fmt::kSeparator));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) data.push_back(static_cast<char>(fmt::kSeparator));
    append_entry(i > 0 ? &entries[i - 1] : nullptr, entries[i], data);
  }
  std::string file;
  // The length covers the leading separator but not its own four bytes, which go out lowest first.
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<char>((length >> shift) & 0xFF));
  return file + data;
}

}  // namespace vrz::packbuild
