// The pronunciation dictionary "LRS-12.bin". Every entry is checked once when
// the dictionary is loaded, but only every 32nd entry is kept decoded (its key
// and its edit script, with the shared prefixes resolved): a run looks up a
// few hundred of well over 100,000 words, and any other entry is decoded on
// demand from the kept entry before it, in at most 31 steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/dictionary_entry_reader.h"

namespace vrz::language {

// Byte-by-byte comparison of signed bytes; a proper prefix sorts first.
bool key_less(std::string_view a, std::string_view b);

class PronunciationDictionary {
 public:
  // Checks and takes over the dictionary bytes (the part after the 32-bit
  // length), which are bytes [begin, begin + length) of file. False when an
  // entry refers to a key or script prefix that is not there, has no script
  // header, is shorter than its header says, or ends inside an edit
  // operation; the dictionary is then empty.
  bool decode(std::vector<std::uint8_t> file, std::size_t begin, std::size_t length);
  bool decode(std::span<const std::uint8_t> data);
  void clear();

  std::size_t size() const { return size_; }
  std::string key(std::size_t entry) const;
  std::vector<std::uint8_t> script(std::size_t entry) const;

  // The first of the entries whose key equals key, found among the sorted
  // entries.
  std::optional<std::size_t> first_entry(std::string_view key) const;
  // Number of entries with this key (0 when none).
  int count_entries(std::string_view key) const;

 private:
  static constexpr std::size_t kKeptEvery = 32;

  // Where a kept entry's key and script end in kept_keys_ and kept_scripts_,
  // and where the entry after it starts.
  struct Kept {
    std::size_t key_end;
    std::size_t script_end;
    std::size_t next_start;
  };

  std::span<const std::uint8_t> data() const { return {file_.data() + begin_, length_}; }
  void keep(std::string_view key, std::string_view script, std::size_t next_start);
  std::string_view kept_key(std::size_t kept) const;
  std::string_view kept_script(std::size_t kept) const;
  // Decodes entry into the cursor, stepping on from where it stands when it
  // stands at or before entry within the same stretch of kept entries;
  // returns the entry's key.
  std::string_view decode_at(std::size_t entry) const;

  std::vector<std::uint8_t> file_;
  std::size_t begin_ = 0;
  std::size_t length_ = 0;
  std::size_t size_ = 0;
  std::vector<Kept> kept_;  // entries 0, 32, 64, ...
  std::string kept_keys_;
  std::string kept_scripts_;

  // The entry last decoded on demand.
  mutable DictionaryEntryReader cursor_;
  mutable std::size_t cursor_next_ = 0;
  mutable std::size_t cursor_entry_ = SIZE_MAX;
};

// Reads "LRS-12.bin": a 32-bit length L, then L dictionary bytes. Nothing
// when the file cannot be read, is shorter than its length says, or is
// malformed.
std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path);

}  // namespace vrz::language
