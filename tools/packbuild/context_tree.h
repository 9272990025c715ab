// Grows a binary decision tree over the left and right context of a phone
// that reproduces a given table: for every pair of contexts the tree reaches
// a leaf holding the table's value. Questions are sets of context phones on
// one side; the grower picks at each node the question that leaves the least
// mixed values (entropy), the first one on ties, and stops at nodes of one
// value. As long as the questions can tell any two contexts apart (single
// phones on both sides do), every tree reproduces its table exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vrz::packbuild {

struct ContextQuestion {
  bool right = false;        // asks about the right context, else the left
  std::vector<bool> member;  // per context phone
};

// contexts × contexts values, row = left context, column = right context.
struct ContextTable {
  std::size_t contexts = 0;
  std::vector<std::uint32_t> values;

  std::uint32_t at(std::size_t left, std::size_t right) const { return values[left * contexts + right]; }
};

// A tree in prefix order: a question node is followed by its "yes" subtree,
// then its "no" subtree.
struct ContextTreeNode {
  bool leaf = false;
  std::uint32_t value = 0;  // a leaf's value, or a question's number
};

std::vector<ContextTreeNode> grow_context_tree(const ContextTable& table,
                                               const std::vector<ContextQuestion>& questions);

// The value the tree gives to a pair of contexts.
std::uint32_t walk_context_tree(const std::vector<ContextTreeNode>& tree,
                                const std::vector<ContextQuestion>& questions, std::size_t left,
                                std::size_t right);

}  // namespace vrz::packbuild
