/*
 * Turns a lexicon into a searchable list of words and answers which pronunciations lie within a
 * distance of a query. indexed_words folds, numbers and merges the dictionary into sorted words;
 * PronunciationIndex takes such a list and buckets its pronunciations by phone count. Queries then
 * use the cheap length bound to skip pairs before paying for an alignment.
 */
#include "tools/packbuild/pronunciation_index.h"

#include <algorithm>
#include <map>

namespace vrz::packbuild {

double word_distance(const PhoneCosts& costs, const std::vector<Phones>& a, const std::vector<Phones>& b,
                     double limit) {
  double best = kBeyond;
  for (const Phones& x : a) {
    for (const Phones& y : b) {
      // The bound tightens as closer pairs turn up. With measured costs least_extra is 0.125, so
      // once best is 0.9 a pair whose lengths differ by 8 (bound 1.0) is skipped. If either list
      // is empty, the result stays kBeyond.
      const double bound = std::min(best, limit);
      if (length_bound(costs, x.size(), y.size()) > bound) continue;
      best = std::min(best, pronunciation_distance(costs, x, y, bound));
    }
  }
  return best;
}

PronunciationIndex::PronunciationIndex(std::vector<IndexedWord> words, const PhoneCosts& costs)
    : words_(std::move(words)), costs_(costs) {
  for (std::uint32_t w = 0; w < words_.size(); ++w) {
    const std::vector<Phones>& pronunciations = words_[w].pronunciations;
    for (std::uint32_t p = 0; p < pronunciations.size(); ++p) {
      const std::size_t length = pronunciations[p].size();
      // The bucket number is the phone count itself, so a pronunciation without phones goes to
      // bucket 0.
      if (by_length_.size() <= length) by_length_.resize(length + 1);
      by_length_[length].push_back({w, p});
    }
  }
}

std::optional<std::uint32_t> PronunciationIndex::find(const std::string& word) const {
  // The binary search relies on the byte order the constructor was promised, and compares exactly:
  // the key must already be upper-cased.
  const auto it = std::lower_bound(words_.begin(), words_.end(), word,
                                   [](const IndexedWord& entry, const std::string& key) { return entry.word < key; });
  if (it == words_.end() || it->word != word) return std::nullopt;
  return static_cast<std::uint32_t>(it - words_.begin());
}

std::vector<NearPronunciation> PronunciationIndex::within(const std::vector<Phones>& pronunciations,
                                                          double radius) const {
  // Keyed by word and pronunciation, so one reached from several query pronunciations is reported
  // once, at its smallest distance.
  std::map<std::pair<std::uint32_t, std::uint32_t>, double> nearest;  // in word and pronunciation order
  for (const Phones& query : pronunciations) {
    for (std::size_t length = 0; length < by_length_.size(); ++length) {
      // With identity costs and radius 2, a query of 5 phones is aligned only with buckets 3 to 7.
      if (length_bound(costs_, query.size(), length) > radius) continue;
      for (const Entry& entry : by_length_[length]) {
        const double d =
            pronunciation_distance(costs_, query, words_[entry.word].pronunciations[entry.pronunciation], radius);
        if (d > radius) continue;
        const auto [it, added] = nearest.emplace(std::pair(entry.word, entry.pronunciation), d);
        if (!added) it->second = std::min(it->second, d);
      }
    }
  }
  std::vector<NearPronunciation> near;
  for (const auto& [key, distance] : nearest) near.push_back({key.first, key.second, distance});
  // Stability keeps equal distances in the map's word and pronunciation order.
  std::stable_sort(near.begin(), near.end(), [](const NearPronunciation& a, const NearPronunciation& b) {
    return a.distance < b.distance;
  });
  return near;
}

std::vector<IndexedWord> indexed_words(const std::vector<std::string>& phone_table,
                                       const std::vector<PronunciationSource>& pronunciations) {
  std::map<std::string, std::uint8_t> numbers;
  for (std::size_t p = 0; p < phone_table.size(); ++p) numbers.emplace(phone_table[p], static_cast<std::uint8_t>(p));
  std::map<std::string, std::vector<Phones>> words;
  for (const PronunciationSource& source : pronunciations) {
    std::string word = source.word;
    for (char& c : word) {
      // Folds ASCII letters only, whatever the locale; spellings that differ just in case merge
      // below.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    Phones phones;
    for (const std::string& name : source.phones) {
      const auto it = numbers.find(name);
      if (it != numbers.end()) phones.push_back(it->second);
    }
    words[word].push_back(std::move(phones));
  }
  std::vector<IndexedWord> indexed;
  // The map iterates in byte order with each word once, which is what the PronunciationIndex
  // constructor and find need.
  for (auto& [word, list] : words) indexed.push_back({word, std::move(list)});
  return indexed;
}

}  // namespace vrz::packbuild
