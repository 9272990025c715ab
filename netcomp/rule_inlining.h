// Inlining of every rule the start rule uses, directly or through other
// rules, so that the start rule's graph alone describes every sentence.
#pragma once

#include "netcomp/grammar_graph.h"

namespace vrz::netcomp {

// While the reference list's first entry is referenced by the start rule
// (rule 0), replaces every node naming that entry's rule in the start rule's
// graph by a copy of the rule's graph, then recomputes the reference list.
// When two rules bear the same name, the earlier one is inlined.
void inline_start_rule(GrammarState& grammar);

}  // namespace vrz::netcomp
