// "Did you mean" suggestions from a word list by edit distance. The words sit
// in a BK-tree, so a lookup visits only the words whose distance can still be
// small enough instead of comparing against all of them; that keeps a lookup
// in a list of well over 100,000 words quick.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vrz::inspect {

// Insertions, deletions and substitutions, one each.
std::size_t edit_distance(std::string_view a, std::string_view b);
// The same, with a swap of two neighbouring letters counting as one edit.
std::size_t typo_distance(std::string_view a, std::string_view b);

class WordSuggester {
 public:
  // The words must outlive the suggester.
  explicit WordSuggester(const std::vector<std::string>& words);

  // Up to max_results words within a distance that grows with the word's
  // length (1 up to four letters, 2 up to eight, 3 beyond), closest first.
  std::vector<std::string> suggest(std::string_view word, std::size_t max_results = 3) const;

 private:
  struct Node {
    std::string_view word;
    std::vector<std::pair<std::size_t, std::size_t>> children;  // distance, node
  };
  void insert(std::string_view word);

  std::vector<Node> nodes_;
};

}  // namespace vrz::inspect
