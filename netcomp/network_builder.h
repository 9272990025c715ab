// Turns the start rule's graph into the word network: sentence nodes for the
// places where paths meet, the word table, and one arc per word between
// sentence nodes, each sentence node's arcs chained into a list.
#pragma once

#include "netcomp/grammar_graph.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// Builds the network from rule 0's graph into network (emptied first). With
// the silence word added, "_SIL" is the word table's first entry.
void build_word_network(GrammarState& grammar, WordNetwork& network, SilenceWord silence);

}  // namespace vrz::netcomp
