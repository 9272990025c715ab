/*
 * Builds the grammar graph from the bottom up: items become nodes, sequences and alternatives link
 * them, and rules enter the rule table until finish_parse makes the word network. NodeSpan values
 * carry the links from one action to the next, while errors end up in parsed.failure.
 */
#include "netcomp/grammar_actions.h"

#include <new>

#include "netcomp/compile_error.h"
#include "netcomp/finish_grammar.h"
#include "netcomp/grow_table.h"
#include "netcomp/parsed_grammar.h"

namespace vrz::netcomp {
NodeSpan word_item(ParsedGrammar& parsed, const std::string* name) {
  // This value is returned unchanged when add_node raises an error.
  NodeSpan span{kNoNode, kNoNode};
  run_checked(parsed.failure, [&] {
    const std::int32_t index = add_node(parsed.grammar, name, kNoNode, kNoNode);
    span = NodeSpan{index, index};
  });
  return span;
}

NodeSpan optional_group(ParsedGrammar& parsed, NodeSpan alternatives) {
  NodeSpan span{kNoNode, kNoNode};
  run_checked(parsed.failure, [&] {
    const std::int32_t head =
        add_node(parsed.grammar, &empty_name(), kNoNode, alternatives.first);
    span = NodeSpan{head, alternatives.last_alt};
  });
  return span;
}

void append_item(ParsedGrammar& parsed, NodeSpan sequence, NodeSpan item) {
  run_checked(parsed.failure, [&] {
    parsed.grammar.clear_marks();
    continue_paths_at(parsed.grammar, sequence.first, item.first);
  });
}

NodeSpan append_alternative(ParsedGrammar& parsed, NodeSpan alternatives, NodeSpan sequence) {
  GrammarState& graph = parsed.grammar;
  // The chain of alternatives ends at last_alt; following alt from there
  // finds the same end as following it from the first node.
  std::int32_t last = alternatives.last_alt;
  while (graph.node(last).alt != kNoNode) last = graph.node(last).alt;
  // After a | b, adding c links b to c; the returned last_alt comes from c, so the next append
  // need not walk the chain from a.
  graph.node(last).alt = sequence.first;
  return NodeSpan{alternatives.first, sequence.last_alt};
}

void add_rule(ParsedGrammar& parsed, const std::string* name, NodeSpan alternatives) {
  run_checked(parsed.failure, [&] {
    GrammarState& grammar = parsed.grammar;
    const GrammarRule rule{name, alternatives.first};
    const auto position = static_cast<std::size_t>(grammar.rule_count);
    // Slots from rule_count on are reused before the table grows, so rule_count, not rules.size(),
    // tells how many rules are valid.
    if (position < grammar.rules.size()) {
      grammar.rules[position] = rule;
    } else {
      append_entry(grammar.rules, kRuleTableStep, rule);
    }
    ++grammar.rule_count;
  });
}

void finish_parse(ParsedGrammar& parsed, const std::string* start_symbol) {
  run_checked(parsed.failure, [&] {
    parsed.grammar.start_symbol = *start_symbol;
    finish_grammar(parsed.grammar, parsed.network, parsed.silence);
  });
}

}  // namespace vrz::netcomp
