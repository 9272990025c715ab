// "Did you mean" suggestions from a word list by edit distance. The words are
// kept in buckets by length, so a lookup compares only words whose length is
// close enough, and each comparison follows only the diagonal band that the
// largest allowed distance leaves and stops as soon as the band exceeds it;
// that keeps a lookup in a list of well over 100,000 words quick.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/edit_distance.h"
#include "config/word_list.h"

namespace vrz::lint {

using vrz::edit_distance;  // insertions, deletions and substitutions, one each
// edit_distance when it is at most limit, otherwise limit + 1.
std::size_t bounded_edit_distance(std::string_view a, std::string_view b, std::size_t limit);
// The same, with a swap of two neighbouring letters counting as one edit.
std::size_t typo_distance(std::string_view a, std::string_view b);

class WordSuggester {
 public:
  // The words must outlive the suggester.
  explicit WordSuggester(const std::vector<std::string>& words);
  explicit WordSuggester(const WordList& words);

  // Up to max_results words within a distance that grows with the word's
  // length (1 up to four letters, 2 up to eight, 3 beyond), closest first.
  std::vector<std::string> suggest(std::string_view word, std::size_t max_results = 3) const;

 private:
  void add(std::string_view word);

  std::vector<std::vector<std::string_view>> by_length_;
};

}  // namespace vrz::lint
