// The compiler's stages after the language files are loaded, each with the
// data it reads and the data it makes:
//
//   grammar text --parse_grammar_text--> ParsedGrammar (graph, word network)
//   word network + language --expand_network--> ExpansionState (state network)
//   language model + word and state networks --write_network_files--> files
//
// compile_network runs them in this order; each returns a result of its own.
#pragma once

#include <optional>
#include <string>

#include "common/byte_cursor.h"
#include "language/language_files.h"
#include "netcomp/expansion_state.h"
#include "netcomp/model_conversion.h"
#include "netcomp/network_files.h"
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
  kForbiddenSettings,    // the pack's lexicon forbids a variant maximum of 0 or the base pronunciation only
};

// Adds the pronunciation variants to the word network (variant maximum 2 or
// more), then builds the word models, the triphone table and the model
// states into expansion, emptied first. The lexicon keeps its lookup
// position, so the language data is not read-only.
ExpandResult expand_network(const ExpansionSettings& settings, const language::LanguageData& language,
                            WordNetwork& network, ExpansionState& expansion);

struct OutputSettings {
  std::string dir;  // must exist
  ByteVectors byte_vectors;
  Endian byte_order = Endian::kLittle;  // of the 16-bit values of every file
  // The switch file's words as the stand-alone runner's argument vector
  // gives them. Without them the file records 1 for each byte-vector kind
  // and for low byte first, 0 otherwise.
  std::optional<SwitchWords> switch_words_as_given;
};

// The words the switch file records for the output.
SwitchWords switch_words(const OutputSettings& output);

enum class WriteResult {
  kWritten,
  kFailed,               // a file not written, a value or model reference that does not fit
  kNeedsNormalisation,   // the model's vectors are bytes, the output's are not
};

// Writes the network files and the model files (filling the model's work
// tables) into the output directory.
WriteResult write_network_files(const OutputSettings& output, language::AcousticModel& model,
                                const WordNetwork& network, const ExpansionState& expansion);

}  // namespace vrz::netcomp
