/*
 * Ranks the table by sorting tuples, so the order of their fields is the order of the rules, and
 * equal distances fall back to the word itself.
 */
#include "lint/magic_word_ranking.h"

#include <algorithm>
#include <tuple>

#include "common/edit_distance.h"

namespace vrz::lint {

std::vector<std::string> magic_words_nearest_first(const MagicWordTable& table, const std::string& word,
                                                   const PhonesOf& phones_of) {
  const std::optional<std::string> own = phones_of(word);
  // (unpronounced, distance, word): pronounced ones first, nearest first.
  std::vector<std::tuple<bool, std::size_t, std::string>> ranked;
  for (const auto& entry : table) {
    const std::optional<std::string> phones = own ? phones_of(entry.first) : std::nullopt;
    if (phones) {
      ranked.emplace_back(false, edit_distance(*own, *phones), entry.first);
    } else {
      // The flag puts this entry behind all pronounced ones, so sound and spelling distances never
      // mix; without phones for the word it is false throughout and spelling alone decides.
      ranked.emplace_back(own.has_value(), edit_distance(word, entry.first), entry.first);
    }
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> words;
  for (const auto& [unpronounced, distance, name] : ranked) words.push_back(name);
  return words;
}

}  // namespace vrz::lint
