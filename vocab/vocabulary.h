// The vocabulary of a run: the word list of the language pack (upper case,
// underscores already stripped), with an index built once so that membership
// costs a hash lookup, not a scan of a list of well over 100,000 words. The
// vocabulary owns the word list; the index holds positions in it, so the
// words are held once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/word_list.h"

namespace vrz {

class Vocabulary {
 public:
  Vocabulary() = default;
  explicit Vocabulary(WordList words);

  bool contains(std::string_view word) const;
  const WordList& words() const { return words_; }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  // A word's position with its hash, so that a probe rarely touches the word.
  struct Slot {
    std::uint32_t position = kEmpty;
    std::uint32_t hash = 0;
  };

  // An open-addressing table of word positions, at most half full.
  std::size_t slot_of(std::string_view word, std::uint64_t hash) const;
  std::size_t home_slot(std::uint64_t hash) const;
  void insert(std::size_t position, std::uint64_t hash);

  WordList words_;
  std::vector<Slot> slots_;
};

// 0 when the word is in the vocabulary, -1 when not; with warn set, a missing
// word also gives warning 5.
int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, bool warn);

}  // namespace vrz
