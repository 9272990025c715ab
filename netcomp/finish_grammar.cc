/*
 * Takes a parsed grammar through checks, inlining and network building in that order, so a cyclic
 * grammar is rejected before rules are copied.
 */
#include "netcomp/finish_grammar.h"

#include "netcomp/network_builder.h"
#include "netcomp/rule_checks.h"
#include "netcomp/rule_inlining.h"

namespace vrz::netcomp {

void finish_grammar(GrammarState& grammar, WordNetwork& network, SilenceWord silence) {
  check_start_rules(grammar);
  collect_references(grammar);
  check_reference_cycles(grammar);
  inline_start_rule(grammar);
  build_word_network(grammar, network, silence);
}

}  // namespace vrz::netcomp
