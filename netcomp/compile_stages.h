// The compiler's stages after the language files are loaded, each with the
// data it reads and the data it makes:
//
//   grammar text --parse_grammar_text--> ParsedGrammar (graph, word network)
//   word network + language --expand_network--> ExpansionState (state network)
//   language model + word and state networks --write_network_files--> files
//
// compile_network runs them in this order; each returns a result of its own.
#pragma once

#include <string>

#include "netcomp/expansion_state.h"
#include "language/language_files.h"
#include "netcomp/parsed_grammar.h"

namespace vrz::netcomp {

enum class ParseResult {
  kParsed,
  kRejected,     // a syntax error, a rule check, a table limit (parsed.failure says which)
  kOutOfMemory,  // before the parse began
};

// Forgets the previous grammar, parses text, checks its rules and builds the
// word network into parsed.
ParseResult parse_grammar_text(const std::string& text, SilenceWord silence,
                               ParsedGrammar& parsed);

enum class ExpandResult {
  kExpanded,
  kFailed,               // a word without pronunciation, a table limit (expansion.failure)
  kVariantsUncountable,  // the lexicon could not count a word's entries
  kForbiddenSettings,    // the mode flags forbid the variant maximum or selection switch
};

// Adds the pronunciation variants to the word network (variant maximum 2 or
// more), then builds the word models, the triphone table and the model
// states into expansion, emptied first. The lexicon keeps its lookup
// position, so the language data is not read-only.
ExpandResult expand_network(const ExpansionSettings& settings, const language::LanguageData& language,
                            WordNetwork& network, ExpansionState& expansion);

// How the model's mean and variance vectors are normalised when written.
struct NormalisationSwitches {
  int mean = 0;
  int variance = 0;
};

struct OutputSettings {
  std::string dir;  // must exist
  NormalisationSwitches normalisation;
  int byte_order = 0;  // non-zero: 16-bit values are written low byte first
};

enum class WriteResult {
  kWritten,
  kFailed,               // a file not written, a value or model reference that does not fit
  kNeedsNormalisation,   // the model's byte vectors need a switch that is 0
};

// Writes the network files and the model files (filling the model's work
// tables) into the output directory.
WriteResult write_network_files(const OutputSettings& output, language::AcousticModel& model,
                                const WordNetwork& network, const ExpansionState& expansion);

}  // namespace vrz::netcomp
