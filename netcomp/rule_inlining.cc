#include "netcomp/rule_inlining.h"

#include <vector>

#include "netcomp/rule_checks.h"

namespace vrz::netcomp {
namespace {

// One pointer to a node naming the rule: a node's next, a node's alt or a
// rule's first node.
struct Pointer {
  enum Kind { kNext, kAlt, kRuleFirst } kind;
  std::int32_t owner;         // node index, or rule index for kRuleFirst
  std::int32_t next_pointer;  // the next pointer to the same node; -1 none
};

// Replaces the references to one rule in the start rule's graph.
class RuleReplacement {
 public:
  RuleReplacement(GrammarState& grammar, std::int32_t rule)
      : grammar_(grammar), rule_(grammar.rules[static_cast<std::size_t>(rule)]) {
    index_pointers_to_references();
  }

  // Returns the node that now stands at start's place.
  std::int32_t replace_from(std::int32_t start);

 private:
  bool names_rule(std::int32_t index) const {
    return index != kNoNode && *grammar_.node(index).name == *rule_.name;
  }
  void index_pointers_to_references();
  void add_pointer(std::int32_t target, Pointer::Kind kind, std::int32_t owner);
  std::int32_t& target(const Pointer& pointer);
  std::int32_t finish_node(std::int32_t node, std::int32_t new_alt, std::int32_t new_next);
  std::int32_t copy_rule_graph();
  void redirect(std::int32_t from, std::int32_t to);

  GrammarState& grammar_;
  const GrammarRule rule_;
  // Every pointer to a node naming the rule, listed per node: the first
  // pointer's position by node index, the others chained.
  std::vector<Pointer> pointers_;
  std::vector<std::int32_t> first_pointer_to_;
};

// The pointers into reference nodes are gathered once. While the start graph
// is rewritten, pointers to a reference node change only when that node is
// redirected: copies point to copies or to nodes already done.
void RuleReplacement::index_pointers_to_references() {
  first_pointer_to_.assign(grammar_.nodes.size(), -1);
  for (std::size_t i = 0; i < grammar_.nodes.size(); ++i) {
    const auto owner = static_cast<std::int32_t>(i);
    const GrammarNode& node = grammar_.nodes[i];
    if (names_rule(node.next)) add_pointer(node.next, Pointer::kNext, owner);
    if (names_rule(node.alt)) add_pointer(node.alt, Pointer::kAlt, owner);
  }
  for (std::size_t r = 0; r < grammar_.rules.size(); ++r) {
    const std::int32_t first = grammar_.rules[r].first;
    if (names_rule(first)) {
      add_pointer(first, Pointer::kRuleFirst, static_cast<std::int32_t>(r));
    }
  }
}

void RuleReplacement::add_pointer(std::int32_t target, Pointer::Kind kind, std::int32_t owner) {
  std::int32_t& first = first_pointer_to_[static_cast<std::size_t>(target)];
  pointers_.push_back({kind, owner, first});
  first = static_cast<std::int32_t>(pointers_.size() - 1);
}

std::int32_t& RuleReplacement::target(const Pointer& pointer) {
  switch (pointer.kind) {
    case Pointer::kNext: return grammar_.node(pointer.owner).next;
    case Pointer::kAlt: return grammar_.node(pointer.owner).alt;
    case Pointer::kRuleFirst: break;
  }
  return grammar_.rules[static_cast<std::size_t>(pointer.owner)].first;
}

void RuleReplacement::redirect(std::int32_t from, std::int32_t to) {
  // Reference nodes all predate the index; a copy is never redirected.
  if (static_cast<std::size_t>(from) >= first_pointer_to_.size()) return;
  for (std::int32_t p = first_pointer_to_[static_cast<std::size_t>(from)]; p != -1;
       p = pointers_[static_cast<std::size_t>(p)].next_pointer) {
    std::int32_t& value = target(pointers_[static_cast<std::size_t>(p)]);
    if (value == from) value = to;
  }
}

// Copies the rule's graph; nodes shared in the rule stay shared in the copy.
// Nodes are created in the order of a recursion that copies a node, then its
// alternatives, then its next path.
std::int32_t RuleReplacement::copy_rule_graph() {
  grammar_.clear_copies();
  struct Frame {
    std::int32_t source;
    std::int32_t copy;
    int stage;  // 0: alt still to copy, 1: next still to copy
  };
  std::vector<Frame> frames;
  auto copy_of = [&](std::int32_t source) {
    if (source == kNoNode) return kNoNode;
    GrammarNode& original = grammar_.node(source);
    if (original.copy_mark == grammar_.copy_stamp) return original.copy;
    const std::string* name = original.name;
    const std::int32_t copy = add_node(grammar_, name, kNoNode, kNoNode);
    grammar_.node(source).copy_mark = grammar_.copy_stamp;
    grammar_.node(source).copy = copy;
    frames.push_back({source, copy, 0});
    return copy;
  };
  const std::int32_t root = copy_of(rule_.first);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const std::int32_t source = frame.source;
    const std::int32_t copy = frame.copy;
    if (frame.stage == 0) {
      frame.stage = 1;
      const std::int32_t alt = copy_of(grammar_.node(source).alt);
      grammar_.node(copy).alt = alt;
    } else {
      frames.pop_back();
      const std::int32_t next = copy_of(grammar_.node(source).next);
      grammar_.node(copy).next = next;
    }
  }
  return root;
}

std::int32_t RuleReplacement::finish_node(std::int32_t node, std::int32_t new_alt,
                                          std::int32_t new_next) {
  if (!names_rule(node)) {
    grammar_.node(node).next = new_next;
    grammar_.node(node).alt = new_alt;
    grammar_.mark(node);
    return node;
  }
  const std::int32_t copy = copy_rule_graph();
  // The copy's nodes are new and unmarked, so the path walk needs no fresh
  // marks and the marks of the nodes already done stay valid.
  continue_paths_at(grammar_, copy, new_next);
  std::int32_t last = copy;
  while (grammar_.node(last).alt != kNoNode) last = grammar_.node(last).alt;
  grammar_.node(last).alt = new_alt;
  redirect(node, copy);
  grammar_.mark(copy);
  return copy;
}

// Replaces in a node's alternatives, then in its next path (read only after
// the alternatives are done, as they may have redirected it), then at the
// node itself; a recursion run with a stack of its own.
std::int32_t RuleReplacement::replace_from(std::int32_t start) {
  struct Frame {
    std::int32_t node;
    int stage;  // 0: entered, 1: alt done, 2: next done
    std::int32_t new_alt;
  };
  std::vector<Frame> frames{{start, 0, kNoNode}};
  std::int32_t result = kNoNode;
  while (!frames.empty()) {
    Frame& frame = frames.back();
    const std::int32_t node = frame.node;
    switch (frame.stage) {
      case 0:
        if (node == kNoNode || grammar_.marked(node)) {
          result = node;
          frames.pop_back();
          break;
        }
        frame.stage = 1;
        frames.push_back({grammar_.node(node).alt, 0, kNoNode});
        break;
      case 1:
        frame.new_alt = result;
        frame.stage = 2;
        frames.push_back({grammar_.node(node).next, 0, kNoNode});
        break;
      default: {
        const std::int32_t new_alt = frame.new_alt;
        frames.pop_back();
        result = finish_node(node, new_alt, result);
        break;
      }
    }
  }
  return result;
}

}  // namespace

void inline_start_rule(GrammarState& grammar) {
  while (!grammar.references.empty() && grammar.references.front().referencing == 0) {
    const std::int32_t rule = grammar.references.front().referenced;
    grammar.clear_marks();
    RuleReplacement replacement(grammar, rule);
    const std::int32_t first = replacement.replace_from(grammar.rules.front().first);
    grammar.rules.front().first = first;
    collect_references(grammar);
  }
}

}  // namespace vrz::netcomp
