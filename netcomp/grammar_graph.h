// The parsed grammar: token texts, the rule table and the graph of grammar
// nodes that every rule body becomes, plus the rule references found between
// the rules. The parser builds it; the rule checks and the word-network
// builder walk and rewrite it.
//
// A node stands for its name at one place of a rule. The nodes reached from
// a node through alt are the alternatives at that place; after a node the
// path goes on at its next node. An empty-named node (the head of an optional
// group) stands for nothing, its alternatives for what may stand there
// instead. Nodes are addressed by index from 0; -1 means none.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vrz::netcomp {

inline constexpr std::int32_t kNoNode = -1;

// Table growth steps.
inline constexpr std::size_t kNodeTableStep = 420;
inline constexpr std::size_t kRuleTableStep = 5;
inline constexpr std::size_t kReferenceListStep = 10;

struct GrammarNode {
  const std::string* name = nullptr;  // a token text; the empty text for a group head
  std::int32_t next = kNoNode;
  std::int32_t alt = kNoNode;
  // Work fields. A node is marked when mark equals the graph's walk stamp and
  // holds a copy while copy_mark equals the graph's copy stamp, so clearing
  // every mark is a single increment of a stamp.
  std::uint32_t mark = 0;
  std::uint32_t copy_mark = 0;
  std::int32_t copy = kNoNode;
};

struct GrammarRule {
  const std::string* name = nullptr;  // none for the table's initial entry
  std::int32_t first = kNoNode;
};

struct RuleReference {
  std::int32_t referenced;
  std::int32_t referencing;
};

struct GrammarState {
  std::string text;         // the engine's copy of the grammar text
  std::size_t cursor = 0;   // the lexer's position in text
  std::deque<std::string> tokens;  // every name read; nodes and rules point here
  std::string start_symbol;
  std::vector<GrammarRule> rules;
  std::int32_t rule_count = 0;
  std::vector<GrammarNode> nodes;
  std::vector<RuleReference> references;
  std::uint32_t walk_stamp = 0;
  std::uint32_t copy_stamp = 0;

  GrammarNode& node(std::int32_t index) { return nodes[static_cast<std::size_t>(index)]; }
  const GrammarNode& node(std::int32_t index) const {
    return nodes[static_cast<std::size_t>(index)];
  }

  void clear_marks();
  bool marked(std::int32_t index) const { return node(index).mark == walk_stamp; }
  void mark(std::int32_t index) { node(index).mark = walk_stamp; }

  // Forgets every copy made so far (the copy marks of all nodes).
  void clear_copies();
};

// The empty name of an optional group's head.
const std::string& empty_name();

// Appends the node {name, next, alt} to the node table; returns its index.
std::int32_t add_node(GrammarState& graph, const std::string* name, std::int32_t next,
                      std::int32_t alt);

// Makes every path that starts at start continue at item: walking from start
// through alt and next, each node reached for the first time whose next is
// none gets item as next. Uses the walk marks without clearing them; the
// caller clears them when the walk must see every node afresh.
void continue_paths_at(GrammarState& graph, std::int32_t start, std::int32_t item);

}  // namespace vrz::netcomp
