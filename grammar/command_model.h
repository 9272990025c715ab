// The command model: turns one command section of the configuration into its
// alternative line for the grammar's command rule, its slot entry (the word
// numbers the package stores) and its word sequence (for the optimizer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/config_syntax.h"
#include "config/configuration.h"
#include "config/settings_table.h"
#include "vocab/extension_registry.h"
#include "vocab/vocabulary.h"
#include "vocab/word_index.h"

namespace vrz {

// One entry per command number (entry k belongs to command k + 1); each entry
// holds at most five numbers: word numbers below 256, extension IDs from 256.
using CommandSlotTable = std::vector<std::vector<std::int32_t>>;

// The words of one command line in order, extensions included as written.
using WordSequence = std::vector<std::string>;

inline constexpr std::int32_t kCommandCount = static_cast<std::int32_t>(kCommandKeys);

// What build_command works with besides the command itself.
struct CommandContext {
  const Configuration& configuration;
  const Vocabulary& vocabulary;
  WordIndex& word_index;
  std::int32_t& next_word_number;
  CommandSlotTable& slot_table;
  ExtensionRegistry& registry;
  std::vector<std::string>& extension_rule_lines;
  SettingsTable& settings;  // receives the command's recognition report line
};

// Builds command number `number` from its section of the configuration.
// Returns the command's alternative text, empty for a missing or empty
// command. Ends the run with error 8 (more than five words) or 9 (more than
// one line).
std::string build_command(CommandContext& context, std::int32_t number, WordSequence& sequence);

}  // namespace vrz
