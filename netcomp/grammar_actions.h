// The actions the grammar parser runs at its reductions. Each action catches
// a compile error raised inside it (or memory running out), sets the
// engine's failure flag and keeps the message; the parser looks at the flag
// after the reduction and stops with failure when it is set.
#pragma once

#include <cstdint>
#include <string>

namespace vrz::netcomp {

class NetCompiler;

// The value of an item, a sequence or an alternatives construct: its first
// node, and the last node of the alternative chain that starts there.
// Plain data, as it lives in the parser's value stack.
struct NodeSpan {
  std::int32_t first;
  std::int32_t last_alt;
};

// item: NAME. A new node for the name.
NodeSpan word_item(NetCompiler& engine, const std::string* name);

// item: "[" alternatives "]". A new empty-named node whose alternatives are
// the group's.
NodeSpan optional_group(NetCompiler& engine, NodeSpan alternatives);

// sequence: sequence item. Every path of the sequence continues at the item.
void append_item(NetCompiler& engine, NodeSpan sequence, NodeSpan item);

// alternatives: alternatives "|" sequence. The sequence becomes the last
// alternative; the value stays that of the alternatives.
NodeSpan append_alternative(NetCompiler& engine, NodeSpan alternatives, NodeSpan sequence);

// rule: NAME "--->" alternatives ".". Appends the rule to the rule table.
void add_rule(NetCompiler& engine, const std::string* name, NodeSpan alternatives);

// grammar: the start declaration and the rules. Stores the start symbol and
// finishes the grammar (rule checks and word network).
void finish_parse(NetCompiler& engine, const std::string* start_symbol);

}  // namespace vrz::netcomp
