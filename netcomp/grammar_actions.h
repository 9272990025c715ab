// The actions the grammar parser runs at its reductions. Each action catches
// a compile error raised inside it (or memory running out) and notes it in
// the parse's failure; the parser looks at the failure after the reduction
// and stops when it is set.
#pragma once

#include <cstdint>
#include <string>

namespace vrz::netcomp {

struct ParsedGrammar;

// The value of an item, a sequence or an alternatives construct: its first
// node, and the last node of the alternative chain that starts there.
// Plain data, as it lives in the parser's value stack.
struct NodeSpan {
  std::int32_t first;
  std::int32_t last_alt;
};

// item: NAME. A new node for the name.
NodeSpan word_item(ParsedGrammar& parsed, const std::string* name);

// item: "[" alternatives "]". A new empty-named node whose alternatives are
// the group's.
NodeSpan optional_group(ParsedGrammar& parsed, NodeSpan alternatives);

// sequence: sequence item. Every path of the sequence continues at the item.
void append_item(ParsedGrammar& parsed, NodeSpan sequence, NodeSpan item);

// alternatives: alternatives "|" sequence. The sequence becomes the last
// alternative; the value stays that of the alternatives.
NodeSpan append_alternative(ParsedGrammar& parsed, NodeSpan alternatives, NodeSpan sequence);

// rule: NAME "--->" alternatives ".". Appends the rule to the rule table.
void add_rule(ParsedGrammar& parsed, const std::string* name, NodeSpan alternatives);

// grammar: the start declaration and the rules. Stores the start symbol and
// finishes the grammar (rule checks and word network).
void finish_parse(ParsedGrammar& parsed, const std::string* start_symbol);

}  // namespace vrz::netcomp
