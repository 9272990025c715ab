#include "netcomp/finish_grammar.h"

#include "netcomp/net_compiler.h"
#include "netcomp/network_builder.h"
#include "netcomp/rule_checks.h"
#include "netcomp/rule_inlining.h"

namespace vrz::netcomp {

void finish_grammar(NetCompiler& engine) {
  GrammarState& grammar = engine.grammar;
  check_start_rules(grammar);
  collect_references(grammar);
  check_reference_cycles(grammar);
  inline_start_rule(grammar);
  build_word_network(grammar, engine.network, engine.expansion.silence != 0);
}

}  // namespace vrz::netcomp
