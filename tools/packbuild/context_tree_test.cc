// Growing decision trees from context tables: every grown tree gives every
// pair of contexts its value, and a tree asks no more than it must.
#include "tools/packbuild/context_tree.h"

#include <gtest/gtest.h>

namespace vrz::packbuild {
namespace {

// Questions over three contexts: a class {0, 1} on each side, then every
// single context on each side.
std::vector<ContextQuestion> questions(bool singles = true) {
  std::vector<ContextQuestion> q;
  for (bool right : {false, true}) {
    q.push_back({right, {true, true, false}});
    if (!singles) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      std::vector<bool> member(3, false);
      member[c] = true;
      q.push_back({right, member});
    }
  }
  return q;
}

struct TreeCase {
  const char* what;
  std::vector<std::uint32_t> values;  // 3 × 3, row = left
  std::size_t nodes;                  // of the smallest tree that reproduces it
};

TEST(ContextTree, ReproducesEveryTable) {
  const TreeCase cases[] = {
      {"one value", {7, 7, 7, 7, 7, 7, 7, 7, 7}, 1},
      {"the class on the left decides", {1, 1, 1, 1, 1, 1, 2, 2, 2}, 3},
      {"one phone on the right decides", {1, 2, 1, 1, 2, 1, 1, 2, 1}, 3},
      {"both sides", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 17},
      {"one odd pair", {5, 5, 5, 5, 5, 5, 5, 5, 6}, 5},
  };
  const std::vector<ContextQuestion> q = questions();
  for (const TreeCase& c : cases) {
    const ContextTable table{3, c.values};
    const std::vector<ContextTreeNode> tree = grow_context_tree(table, q);
    EXPECT_EQ(tree.size(), c.nodes) << c.what;
    for (std::size_t l = 0; l < 3; ++l) {
      for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(walk_context_tree(tree, q, l, r), table.at(l, r)) << c.what << " at " << l << ", " << r;
      }
    }
  }
}

// Without single-phone questions contexts 0 and 1 cannot be told apart: the
// leaf takes their more common value (the lower one on a tie).
TEST(ContextTree, ContextsNoQuestionSeparatesShareTheCommonerValue) {
  const std::vector<ContextQuestion> q = questions(false);
  const ContextTable table{3, {4, 4, 9, 3, 4, 9, 9, 9, 9}};
  const std::vector<ContextTreeNode> tree = grow_context_tree(table, q);
  EXPECT_EQ(walk_context_tree(tree, q, 1, 0), 4u);
  EXPECT_EQ(walk_context_tree(tree, q, 0, 2), 9u);
  EXPECT_EQ(walk_context_tree(tree, q, 2, 1), 9u);
}

}  // namespace
}  // namespace vrz::packbuild
