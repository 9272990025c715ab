// Checks of the parsed rules and the list of references between them.
#pragma once

#include "netcomp/grammar_graph.h"

namespace vrz::netcomp {

// The first rule must be the start rule, and no later rule may bear the
// start symbol's name.
void check_start_rules(const GrammarState& grammar);

// Refills the reference list: {j, i} for every rule i whose graph holds a
// node named like rule j, ordered by referencing rule i, then by referenced
// rule j. A rule that uses its own name is an error.
void collect_references(GrammarState& grammar);

// Fails when rules use each other in a cycle. Leaves the list unchanged.
void check_reference_cycles(const GrammarState& grammar);

}  // namespace vrz::netcomp
