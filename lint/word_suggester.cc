/*
 * Suggests words close to a misspelled one. Words are kept in buckets by length, so that a query
 * visits only the lengths its limit allows; the cheap bounded distance filters the candidates
 * there, and typo_distance, which is dearer, only orders those that pass.
 */
#include "lint/word_suggester.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace vrz::lint {

// Edit distance in which swapping two neighbouring letters costs 1: LIGTH to LIGHT is 1 here but 2
// in bounded_edit_distance. Cell i * width + j holds the distance between the first i letters of a
// and the first j of b.
std::size_t typo_distance(std::string_view a, std::string_view b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  for (std::size_t i = 0; i <= a.size(); ++i) d[i * width] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t best = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                                   d[(i - 1) * width + j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[(i - 2) * width + j - 2] + 1);
      }
      d[i * width + j] = best;
    }
  }
  return d[a.size() * width + b.size()];
}

// Gives the exact distance up to limit and limit + 1 for anything beyond, so callers can only test
// against the limit.
std::size_t bounded_edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > limit) return limit + 1;
  constexpr std::size_t kShort = 64;
  if (b.size() >= kShort) return std::min(edit_distance(a, b), limit + 1);
  // Cells outside the band |i - j| <= limit cannot lie on a path within the
  // limit; they hold limit + 1.
  const std::size_t over = limit + 1;
  std::array<std::size_t, kShort + 1> rows[2];  // only the cells in use are set
  std::size_t* previous = rows[0].data();
  std::size_t* current = rows[1].data();
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = std::min(j, over);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t from = i > limit ? i - limit : 1;
    const std::size_t to = std::min(b.size(), i + limit);
    current[0] = std::min(i, over);
    // The cell left of the band still holds a value from an older row, and the first step of the
    // loop reads it.
    if (from > 1) current[from - 1] = over;
    std::size_t row_best = current[0];
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      // The row above ended its band at i - 1 + limit. With i = 5 and limit = 2 that is 6, so
      // column 7 has no valid cell above it.
      const std::size_t above = j <= i - 1 + limit ? previous[j] + 1 : over;
      current[j] = std::min({substitute, above, current[j - 1] + 1, over});
      row_best = std::min(row_best, current[j]);
    }
    if (to < b.size()) current[to + 1] = over;
    // Every path crosses this row and costs never fall, so the result must exceed the limit too.
    if (row_best > limit) return over;
    std::swap(previous, current);
  }
  // The last swap left the final row in previous; its band reaches b.size() because the lengths
  // differ by at most limit.
  return previous[b.size()];
}

WordSuggester::WordSuggester(const std::vector<std::string>& words) {
  for (const std::string& word : words) add(word);
}

WordSuggester::WordSuggester(const WordList& words) {
  for (std::string_view word : words) add(word);
}

void WordSuggester::add(std::string_view word) {
  if (word.size() >= by_length_.size()) by_length_.resize(word.size() + 1);
  by_length_[word.size()].push_back(word);
}

std::vector<std::string> WordSuggester::suggest(std::string_view word, std::size_t max_results) const {
  const std::size_t limit = word.size() <= 4 ? 1 : word.size() <= 8 ? 2 : 3;
  std::vector<std::tuple<std::size_t, std::size_t, std::string_view>> found;
  // The subtraction is guarded because the sizes are unsigned. Lengths further off than limit need
  // more edits than it allows: a word of five letters has limit 2 and visits lengths 3 to 7.
  const std::size_t shortest = word.size() > limit ? word.size() - limit : 0;
  for (std::size_t length = shortest; length <= word.size() + limit && length < by_length_.size();
       ++length) {
    for (std::string_view candidate : by_length_[length]) {
      const std::size_t distance = bounded_edit_distance(word, candidate, limit);
      if (distance <= limit && distance > 0) {
        found.emplace_back(typo_distance(word, candidate), distance, candidate);
      }
    }
  }
  // A neighbour swap ranks as (1, 2), after single edits at (1, 1) and before double ones at (2,
  // 2). Sorting also brings a word listed twice together, which unique needs.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<std::string> result;
  for (const auto& entry : found) {
    if (result.size() == max_results) break;
    result.emplace_back(std::get<2>(entry));
  }
  return result;
}

}  // namespace vrz::lint
