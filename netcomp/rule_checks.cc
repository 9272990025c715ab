/*
 * Checks the parsed rules and derives from their node graphs which rule uses which. A name lookup
 * is built once per collection, then each rule's graph is walked with it, and the pairs found fill
 * grammar.references. The cycle check reads that list alone, so it must run after the collection.
 * Failures are raised as compile errors.
 */
#include "netcomp/rule_checks.h"

#include <algorithm>
#include <map>
#include <new>
#include <string_view>
#include <vector>

#include "netcomp/compile_error.h"
#include "netcomp/grow_table.h"

namespace vrz::netcomp {
namespace {

using RulesByName = std::map<std::string_view, std::vector<std::int32_t>>;

// The keys are views into the rules' own name strings, so the map must not outlive them. Rules
// sharing a name are all kept, in ascending order.
RulesByName rules_by_name(const GrammarState& grammar) {
  RulesByName rules;
  for (std::int32_t i = 0; i < grammar.rule_count; ++i) {
    const GrammarRule& rule = grammar.rules[static_cast<std::size_t>(i)];
    if (rule.name != nullptr) rules[*rule.name].push_back(i);
  }
  return rules;
}

// The rules named by some node of the graph reachable from first, in table
// order, each once.
std::vector<std::int32_t> rules_used_from(GrammarState& grammar, std::int32_t first,
                                          const RulesByName& rules) {
  std::vector<std::int32_t> used;
  // Marks left by the previous rule's walk would hide nodes that this rule shares with it.
  grammar.clear_marks();
  std::vector<std::int32_t> pending{first};
  while (!pending.empty()) {
    const std::int32_t current = pending.back();
    pending.pop_back();
    // Paths can rejoin or loop, so a node is expanded only at its first visit; this also ends the
    // walk.
    if (current == kNoNode || grammar.marked(current)) continue;
    grammar.mark(current);
    const GrammarNode& node = grammar.node(current);
    if (!node.name->empty()) {
      auto found = rules.find(*node.name);
      if (found != rules.end()) used.insert(used.end(), found->second.begin(), found->second.end());
    }
    pending.push_back(node.alt);
    pending.push_back(node.next);
  }
  // Several nodes may bear the same name, and unique drops only neighbouring duplicates, so the
  // sort must come first.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  return used;
}

}  // namespace

void check_start_rules(const GrammarState& grammar) {
  if (grammar.rule_count == 0) return;
  const GrammarRule& first = grammar.rules.front();
  if (first.name != nullptr && *first.name != grammar.start_symbol) {
    raise_compile_error("Error: first rule is not the start symbol");
  }
  for (std::int32_t i = 1; i < grammar.rule_count; ++i) {
    if (*grammar.rules[static_cast<std::size_t>(i)].name == grammar.start_symbol) {
      raise_compile_error("Error: allow only one start rule");
    }
  }
}

void collect_references(GrammarState& grammar) {
  grammar.references.clear();
  const RulesByName rules = rules_by_name(grammar);
  for (std::int32_t i = 0; i < grammar.rule_count; ++i) {
    const std::int32_t first = grammar.rules[static_cast<std::size_t>(i)].first;
    for (const std::int32_t j : rules_used_from(grammar, first, rules)) {
      // Two rules of one name count as using each other's name: if rules 1 and 3 are both named X
      // and rule 1 holds a node X, the walk yields 1 and 3, and 1 fails here.
      if (j == i) raise_compile_error("Error: self referencing in grammar");
      append_entry(grammar.references, kReferenceListStep, RuleReference{j, i});
    }
  }
}

void check_reference_cycles(const GrammarState& grammar) {
  // Entries whose referenced rule references nothing any more are taken away
  // until none is left; entries that can never be taken away lie on a cycle.
  std::size_t removed = 0;
  const std::size_t total = grammar.references.size();
  try {
    const auto rule_count = static_cast<std::size_t>(grammar.rule_count);
    // For each rule, the number of its references not yet taken away; at 0 the rule is finished
    // and releases the rules that use it.
    std::vector<std::size_t> uses_left(rule_count, 0);
    std::vector<std::vector<std::int32_t>> referencing_rules_of(rule_count);
    for (const RuleReference& reference : grammar.references) {
      ++uses_left[static_cast<std::size_t>(reference.referencing)];
      referencing_rules_of[static_cast<std::size_t>(reference.referenced)].push_back(
          reference.referencing);
    }
    std::vector<std::int32_t> finished;
    for (std::size_t rule = 0; rule < rule_count; ++rule) {
      if (uses_left[rule] == 0) finished.push_back(static_cast<std::int32_t>(rule));
    }
    while (!finished.empty()) {
      const auto rule = static_cast<std::size_t>(finished.back());
      finished.pop_back();
      for (const std::int32_t referencing : referencing_rules_of[rule]) {
        ++removed;
        if (--uses_left[static_cast<std::size_t>(referencing)] == 0) {
          finished.push_back(referencing);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    raise_compile_error("Memory fail");
  }
  // With {1,0} and {2,1}, rule 2 finishes first, then 1, then 0, and removed reaches 2. With {2,1}
  // and {1,2} neither count falls to 0, so removed stays 0.
  if (removed != total) raise_compile_error("Error: cyclic definition in the grammar");
}

}  // namespace vrz::netcomp
