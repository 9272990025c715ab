// The last action of the grammar parser: checks the rules, inlines every rule
// the start rule uses and builds the word network from the start rule.
#pragma once

#include "netcomp/grammar_graph.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// Builds network from grammar, or raises a compile error carrying the failed
// check's message.
void finish_grammar(GrammarState& grammar, WordNetwork& network, SilenceWord silence);

}  // namespace vrz::netcomp
