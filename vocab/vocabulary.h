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

#include "common/message_sink.h"
#include "config/word_list.h"

namespace vrz {

class Vocabulary {
 public:
  Vocabulary() = default;
  explicit Vocabulary(WordList words);

  bool contains(std::string_view word) const;
  const WordList& words() const { return words_; }

 private:
  // An open-addressing table of word positions plus one (0 marks an empty
  // slot), at most half full. Four bytes a slot keep the table of a real
  // word list small; a probe then compares the word itself, which only the
  // few lookups of a run do: building the table compares nothing, since a
  // word listed twice may simply take two slots.
  std::size_t home_slot(std::uint64_t hash) const;

  WordList words_;
  std::vector<std::uint32_t> slots_;
};

// 0 when the word is in the vocabulary, -1 when not; with warn_to given, a
// missing word also gives warning 5 there.
int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, MessageSink* warn_to);

}  // namespace vrz
