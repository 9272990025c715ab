// Grammar generation as the driver runs it: one writer pass, and a second one
// when one-word commands collide with the magic word or its variants.
#pragma once

#include <string>

#include "grammar/grammar_writer.h"

namespace vrz {

// Runs the passes and returns the grammar text (the lines joined by line
// feeds, none after the last). Ends the run with error 18 when a collision
// survives the second pass.
std::string generate_grammar(const GrammarInputs& inputs, GrammarOptions& options,
                             GrammarTables& tables);

}  // namespace vrz
