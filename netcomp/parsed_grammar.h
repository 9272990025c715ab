// The data of the parse stage: the grammar text and the graph the parser
// builds from it, the word network built from the start rule, and what ended
// the parse when a check failed. The parser, its actions and the last action
// (finish_grammar) work on it; the expansion takes its word network.
#pragma once

#include "netcomp/compile_error.h"
#include "netcomp/grammar_graph.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

struct ParsedGrammar {
  GrammarState grammar;
  WordNetwork network;
  SilenceWord silence = SilenceWord::kLeftOut;  // how the word network begins
  StepFailure failure;                          // the lexer's or an action's error
};

}  // namespace vrz::netcomp
