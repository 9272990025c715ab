/*
 * Measures how far apart two words are and uses that to look up similar words in a tree. Insertion
 * files each word under its plain edit distance to the nodes it passes, and suggest relies on the
 * same distance to skip branches. The swap-aware distance only ranks what the search found,
 * because the skipping needs the triangle inequality that plain edit distance obeys.
 */
#include "inspect/word_suggester.h"

#include <algorithm>
#include <tuple>

namespace vrz::inspect {

// Keeps one row of the usual table: after round i, row[j] is the distance from the first i bytes
// of a to the first j of b. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, giving 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Needs the whole table, since a swap looks two rows back. "form" and "from" are 1 apart here but
// 2 by edit_distance.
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

WordSuggester::WordSuggester(const std::vector<std::string>& words) {
  nodes_.reserve(words.size());
  for (const std::string& word : words) insert(word);
}

void WordSuggester::insert(std::string_view word) {
  if (nodes_.empty()) {
    nodes_.push_back({word, {}});
    return;
  }
  std::size_t node = 0;
  while (true) {
    const std::size_t distance = edit_distance(word, nodes_[node].word);
    if (distance == 0) return;  // listed already
    auto& children = nodes_[node].children;
    auto child = std::find_if(children.begin(), children.end(),
                              [&](const auto& c) { return c.first == distance; });
    if (child == children.end()) {
      // The new node's number is taken before it is appended. The order matters: push_back may
      // move the nodes and leave children dangling.
      children.emplace_back(distance, nodes_.size());
      nodes_.push_back({word, {}});
      return;
    }
    node = child->second;
  }
}

std::vector<std::string> WordSuggester::suggest(std::string_view word, std::size_t max_results) const {
  const std::size_t limit = word.size() <= 4 ? 1 : word.size() <= 8 ? 2 : 3;
  // Levenshtein bounds the swap-aware distance from above, so the tree's
  // search with the plain distance finds every candidate.
  std::vector<std::tuple<std::size_t, std::size_t, std::string_view>> found;
  std::vector<std::size_t> pending;
  if (!nodes_.empty()) pending.push_back(0);
  while (!pending.empty()) {
    const Node& node = nodes_[pending.back()];
    pending.pop_back();
    const std::size_t distance = edit_distance(word, node.word);
    // Distance 0 is the word itself, which is no suggestion, though its children are still
    // searched.
    if (distance <= limit && distance > 0) {
      found.emplace_back(typo_distance(word, node.word), distance, node.word);
    }
    for (const auto& [edge, child] : node.children) {
      // Every word below this child is exactly edge away from node.word, so it is at least the
      // difference of edge and distance away from the word sought. With limit 1 and distance 3,
      // only edges 2 to 4 are followed. Adding instead of subtracting keeps the unsigned values
      // from wrapping.
      if (edge + limit >= distance && edge <= distance + limit) pending.push_back(child);
    }
  }
  // Orders by swap-aware distance, then plain distance, then text, so the result does not depend
  // on the order of the search.
  std::sort(found.begin(), found.end());
  std::vector<std::string> result;
  for (const auto& entry : found) {
    if (result.size() == max_results) break;
    result.emplace_back(std::get<2>(entry));
  }
  return result;
}

}  // namespace vrz::inspect
