// The last action of the grammar parser: checks the rules, inlines every rule
// the start rule uses and builds the word network from the start rule.
#pragma once

namespace vrz::netcomp {

class NetCompiler;

// Completes or raises a compile error carrying the failed check's message.
void finish_grammar(NetCompiler& engine);

}  // namespace vrz::netcomp
