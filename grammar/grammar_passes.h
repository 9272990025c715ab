// Grammar generation as the driver runs it: one writer pass, and a second one
// when one-word commands collide with the magic word or its variants.
#pragma once

#include <string>

#include "grammar/grammar_writer.h"

namespace vrz {

// What generation makes: the grammar text for the network compiler and the
// tables of the last pass, which the command and settings file is made from.
struct GeneratedGrammar {
  std::string text;  // the lines joined by line feeds, none after the last
  GrammarTables tables;
};

// Runs the passes. Ends the run with error 18 when a collision survives the
// second pass.
GeneratedGrammar generate_grammar(const GrammarInputs& inputs, const GrammarOptions& options);

}  // namespace vrz
