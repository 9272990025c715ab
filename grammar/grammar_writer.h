// The grammar writer: turns the configuration into the grammar text the
// network compiler compiles (a start rule, an entry rule listening for the
// magic word or the command rule, the stabilizer-word rule and the command
// rule), together with the tables the command and settings file needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/message_sink.h"
#include "config/line_reader.h"
#include "config/settings_table.h"
#include "grammar/command_model.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz {

// The run-wide values the writer reads. The writer clears `stabilizer` when no
// stabilizer word is in the vocabulary.
struct GrammarOptions {
  std::int32_t fuzzy = 3;
  bool stabilizer = true;
  bool stabilizer_off = false;
  bool optimizer_off = false;
  bool state_detection = true;
  std::array<std::string, 3> stabilizer_words{"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"};
  std::string exits_rule = "_EXITS";
  std::string magic_marker = "__MAGIC WORD:";
  std::string command_marker = "__COMMAND";
};

// The inputs of a generation pass; the driver owns them for the whole run.
struct GrammarInputs {
  const LineList& config_lines;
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

  // Empties every list of the pass except conflict_words.
  void clear_pass_outputs();
};

// One generation pass. It is a first pass when conflict_words is empty.
void write_grammar(const GrammarInputs& inputs, GrammarOptions& options, GrammarTables& tables);

}  // namespace vrz
