// A pack's pronunciations indexed for "which words sound within this distance
// of that one": the pronunciations kept in buckets by phone count, so a query
// aligns only those whose length can lie within the distance, and each
// alignment stops as soon as it must exceed it. Tested by
// decoy_choice_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/packbuild/dictionary_source.h"
#include "tools/packbuild/pronunciation_distance.h"

namespace vrz::packbuild {

struct IndexedWord {
  std::string word;                     // upper-cased, as in the word list
  std::vector<Phones> pronunciations;   // in dictionary order
};

// A pronunciation within a distance of a query.
struct NearPronunciation {
  std::uint32_t word = 0;
  std::uint32_t pronunciation = 0;
  double distance = 0;
};

// The nearest distance between any pronunciation of a and any of b, or
// kBeyond once it must exceed limit.
double word_distance(const PhoneCosts& costs, const std::vector<Phones>& a, const std::vector<Phones>& b,
                     double limit = kBeyond);

class PronunciationIndex {
 public:
  // The words in byte order, each once.
  PronunciationIndex(std::vector<IndexedWord> words, const PhoneCosts& costs);

  std::size_t size() const { return words_.size(); }
  const IndexedWord& word(std::uint32_t number) const { return words_[number]; }
  std::optional<std::uint32_t> find(const std::string& word) const;
  const PhoneCosts& costs() const { return costs_; }

  // Every pronunciation within radius of one of pronunciations (the query
  // word's own included), at its nearest, nearest first, then in the order
  // of the words and their pronunciations.
  std::vector<NearPronunciation> within(const std::vector<Phones>& pronunciations, double radius) const;

 private:
  struct Entry {
    std::uint32_t word;
    std::uint32_t pronunciation;
  };

  std::vector<IndexedWord> words_;
  PhoneCosts costs_;
  std::vector<std::vector<Entry>> by_length_;
};

// The pack's lexicon as words with phone numbers, upper-cased and merged
// (a word's pronunciations in dictionary order), in byte order.
std::vector<IndexedWord> indexed_words(const std::vector<std::string>& phone_table,
                                       const std::vector<PronunciationSource>& pronunciations);

}  // namespace vrz::packbuild
