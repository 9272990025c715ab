// The grammar writer: turns the configuration into the grammar text the
// network compiler compiles (a start rule, an entry rule listening for the
// magic word or the command rule, the stabilizer-word rule and the command
// rule), together with the tables the command and settings file needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "config/configuration.h"
#include "config/settings_table.h"
#include "grammar/command_model.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz {

// The rule the stabilizer words form, named after each command's last word.
inline constexpr std::string_view kExitsRule = "_EXITS";

// The run-wide choices of the user that shape the grammar.
struct GrammarOptions {
  std::int32_t fuzzy = 3;        // magic-word variants to add (above 7: all seven)
  bool stabilizer = true;        // the stabilizer words may follow a command
  bool optimizer = true;         // commands with a common first word share a tree
  bool state_detection = true;   // a command may also end before its last word
};

// The inputs of a generation pass; the driver owns them for the whole run.
struct GrammarInputs {
  const Configuration& configuration;
  const Vocabulary& vocabulary;
  const MagicWordTable& magic_table;
  ExtensionRegistry& registry;
  SettingsTable& settings;  // receives the recognition report lines
  MessageSink& messages;    // warnings among the progress lines
};

// What a generation pass fills.
struct GrammarTables {
  std::vector<std::string> grammar_lines;
  WordIndex word_index;
  CommandSlotTable slot_table;
  std::vector<std::string> magic_words;     // magic words, variants, stabilizer words
  std::vector<std::string> conflict_words;  // carried into the second pass
  std::vector<std::string> exit_words;
  std::vector<std::string> magic_line_list;
  // The stabilizer rule is written: as the options ask, until the vocabulary
  // turns out to hold no stabilizer word. Carried into the second pass.
  bool stabilizer = true;

  // Empties every list of the pass except conflict_words.
  void clear_pass_outputs();
};

// One generation pass. It is a first pass when conflict_words is empty.
void write_grammar(const GrammarInputs& inputs, const GrammarOptions& options, GrammarTables& tables);

}  // namespace vrz
