// The vocabulary of a run: the word list of the language pack (upper case,
// underscores already stripped), with an index built once so that membership
// costs a hash lookup, not a scan of a list of well over 100,000 words. The
// vocabulary owns the word list; the index points into it, so the list is
// held once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "config/line_reader.h"

namespace vrz {

class Vocabulary {
 public:
  Vocabulary() = default;
  explicit Vocabulary(LineList words);
  Vocabulary(const Vocabulary& other) : Vocabulary(other.words_) {}
  Vocabulary& operator=(const Vocabulary& other);
  // Moving the list keeps every word where it is, so the index stays valid.
  Vocabulary(Vocabulary&&) noexcept = default;
  Vocabulary& operator=(Vocabulary&&) noexcept = default;

  bool contains(std::string_view word) const { return index_.count(word) != 0; }
  const LineList& words() const { return words_; }

 private:
  LineList words_;
  std::unordered_set<std::string_view> index_;
};

// 0 when the word is in the vocabulary, -1 when not; with warn set, a missing
// word also gives warning 5.
int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, bool warn);

}  // namespace vrz
