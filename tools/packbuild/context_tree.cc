/*
 * Builds a decision tree from a table of context pairs and looks values up in it.
 * grow_context_tree turns the table into cells with densely numbered values; Grower splits these
 * recursively, appending nodes in prefix order, and the leaves then get their table values back.
 * Nodes hold no child links, so walk_context_tree finds a "no" subtree by passing over the "yes"
 * one. It needs the same question list, in the same order, that the tree was grown with.
 */
#include "tools/packbuild/context_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace vrz::packbuild {
namespace {

struct Cell {
  std::uint32_t left;
  std::uint32_t right;
  std::uint32_t value;  // dense number of the table value
};

class Grower {
 public:
  Grower(const std::vector<ContextQuestion>& questions, std::size_t values)
      : questions_(questions), yes_counts_(values), no_counts_(values) {}

  void grow(std::vector<Cell> cells);
  std::vector<ContextTreeNode> nodes;

 private:
  bool asks_yes(const ContextQuestion& q, const Cell& c) const {
    return q.member[q.right ? c.right : c.left];
  }
  double entropy(const std::vector<std::uint32_t>& counts, std::size_t total) const;
  double split_cost(const ContextQuestion& q, const std::vector<Cell>& cells);

  const std::vector<ContextQuestion>& questions_;
  std::vector<std::uint32_t> yes_counts_;
  std::vector<std::uint32_t> no_counts_;
  std::vector<std::uint32_t> seen_;  // values counted in the current split
};

double Grower::entropy(const std::vector<std::uint32_t>& counts, std::size_t total) const {
  double h = 0;
  for (std::uint32_t v : seen_) {
    if (counts[v] == 0) continue;
    const double p = static_cast<double>(counts[v]) / static_cast<double>(total);
    h -= p * std::log2(p);
  }
  // Multiplying by the cell count weights each side by its size. A side with one value costs 0;
  // four cells split three to one cost about 0.81 × 4 = 3.25.
  return h * static_cast<double>(total);
}

// The summed entropy of both sides, or infinity when one side stays empty.
double Grower::split_cost(const ContextQuestion& q, const std::vector<Cell>& cells) {
  // Only the counters the previous split touched are cleared, so a split's cost depends on its
  // cells and not on how many values the table has.
  for (std::uint32_t v : seen_) yes_counts_[v] = no_counts_[v] = 0;
  seen_.clear();
  std::size_t yes = 0;
  for (const Cell& c : cells) {
    // Both counters at zero mean the value is new to this split, so seen_ lists it once.
    if (yes_counts_[c.value] == 0 && no_counts_[c.value] == 0) seen_.push_back(c.value);
    if (asks_yes(q, c)) {
      ++yes_counts_[c.value];
      ++yes;
    } else {
      ++no_counts_[c.value];
    }
  }
  if (yes == 0 || yes == cells.size()) return std::numeric_limits<double>::infinity();
  return entropy(yes_counts_, yes) + entropy(no_counts_, cells.size() - yes);
}

// Appends the subtree for these cells to nodes. cells must not be empty; the recursion keeps to
// this because a question that leaves one side empty is never chosen, which also makes each call
// smaller than its parent.
void Grower::grow(std::vector<Cell> cells) {
  const bool pure = std::all_of(cells.begin(), cells.end(),
                                [&](const Cell& c) { return c.value == cells.front().value; });
  if (pure) {
    nodes.push_back({true, cells.front().value});
    return;
  }
  std::size_t best = questions_.size();
  double best_cost = std::numeric_limits<double>::infinity();
  for (std::size_t q = 0; q < questions_.size(); ++q) {
    const double cost = split_cost(questions_[q], cells);
    // The strict comparison keeps the first question on ties and never accepts an infinite cost.
    if (cost < best_cost) {
      best_cost = cost;
      best = q;
    }
  }
  if (best == questions_.size()) {
    // No question tells these contexts apart: the most common value stands
    // for all of them (the agreement report counts what it loses).
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (const Cell& c : cells) ++counts[c.value];
    std::uint32_t most = cells.front().value;
    for (const auto& [v, n] : counts) {
      // A tie goes to the smaller dense number, the value met first in the table row by row, so
      // the result does not depend on the map's iteration order.
      if (n > counts[most] || (n == counts[most] && v < most)) most = v;
    }
    nodes.push_back({true, most});
    return;
  }
  nodes.push_back({false, static_cast<std::uint32_t>(best)});
  std::vector<Cell> yes, no;
  for (const Cell& c : cells) (asks_yes(questions_[best], c) ? yes : no).push_back(c);
  // Both halves are copied by now, so the parent's cells are released before the recursion goes
  // deeper.
  cells.clear();
  cells.shrink_to_fit();
  // The "yes" side must be grown first, since walk_context_tree expects it directly after its
  // question.
  grow(std::move(yes));
  grow(std::move(no));
}

}  // namespace

std::vector<ContextTreeNode> grow_context_tree(const ContextTable& table,
                                               const std::vector<ContextQuestion>& questions) {
  // Values are renumbered densely so that the grower counts them in arrays.
  std::unordered_map<std::uint32_t, std::uint32_t> dense;
  std::vector<std::uint32_t> original;
  std::vector<Cell> cells;
  for (std::size_t l = 0; l < table.contexts; ++l) {
    for (std::size_t r = 0; r < table.contexts; ++r) {
      const std::uint32_t v = table.at(l, r);
      // Values are numbered in order of first appearance: 7, 3, 7 become 0, 1, 0, and original
      // holds 7, 3.
      auto [it, added] = dense.emplace(v, static_cast<std::uint32_t>(original.size()));
      if (added) original.push_back(v);
      cells.push_back({static_cast<std::uint32_t>(l), static_cast<std::uint32_t>(r), it->second});
    }
  }
  if (cells.empty()) return {};
  Grower grower(questions, original.size());
  grower.grow(std::move(cells));
  for (ContextTreeNode& node : grower.nodes) {
    // A question node's value is an index into questions and must stay as it is.
    if (node.leaf) node.value = original[node.value];
  }
  return grower.nodes;
}

std::uint32_t walk_context_tree(const std::vector<ContextTreeNode>& tree,
                                const std::vector<ContextQuestion>& questions, std::size_t left,
                                std::size_t right) {
  std::size_t at = 0;
  while (at < tree.size() && !tree[at].leaf) {
    const ContextQuestion& q = questions[tree[at].value];
    if (q.member[q.right ? right : left]) {
      ++at;
    } else {
      // Skip the "yes" subtree: count nodes until every question has its two
      // subtrees.
      std::size_t open = 1;
      ++at;
      while (open != 0 && at < tree.size()) {
        if (tree[at++].leaf) {
          --open;
        } else {
          // A question fills one awaited subtree but brings two of its own, a net gain of one. For
          // a "yes" subtree of question, leaf, leaf, open goes 1, 2, 1, 0, and at then stands on
          // the "no" subtree.
          ++open;
        }
      }
    }
  }
  // An empty tree gives 0.
  return at < tree.size() ? tree[at].value : 0;
}

}  // namespace vrz::packbuild
