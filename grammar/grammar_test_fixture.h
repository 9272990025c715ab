// A small world for grammar-generation tests: a configuration, a vocabulary,
// a magic-word table and an (initially empty) language pack directory.
#pragma once

#include <string>
#include <vector>

#include "config/settings_table.h"
#include "driver/diagnostics.h"
#include "grammar/grammar_passes.h"
#include "testutil/capture.h"
#include "testutil/temp_dir.h"

namespace vrz::testing {

// The magic word COMPUTER with the variants V0 .. V7.
inline MagicWordTable computer_table() {
  return {{"COMPUTER", {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7"}}};
}

inline LineList default_vocabulary() {
  return {"COMPUTER", "V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "MIRANDOL", "PARLOVERSUM",
          "UNTERHALTUNG", "LICHT", "AN", "AUS", "MUSIK", "A", "B", "C", "D", "E", "F", "X",
          "Y", "Z"};
}

struct GrammarWorld {
  testutil::TempDir pack;
  LineList config;
  Vocabulary vocabulary{default_vocabulary()};
  MagicWordTable magic_table = computer_table();
  ExtensionRegistry registry{pack.path().string() + "/"};
  SettingsTable settings;
  GrammarOptions options;
  GrammarTables tables;

  GrammarInputs inputs() { return {config, vocabulary, magic_table, registry, settings}; }
  std::string generate() {
    GrammarInputs in = inputs();
    return generate_grammar(in, options, tables);
  }
  // Runs generation expecting it to end the run; returns the exit status.
  int generate_failing(std::string* printed = nullptr) {
    testutil::CapturedOutput captured;
    int status = 0;
    try {
      generate();
    } catch (const RunEnded& ended) {
      status = ended.exit_status();
    }
    if (printed) *printed = captured.out();
    return status;
  }
};

// The configuration with one magic word and the given command lines.
inline LineList config_with_commands(const std::vector<std::string>& commands,
                                     const std::string& magic = "COMPUTER") {
  LineList lines{"__MAGIC WORD:", magic};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    lines.push_back("__COMMAND" + std::to_string(i + 1) + ":");
    lines.push_back(commands[i]);
  }
  return lines;
}

inline std::string error_block(int code, const std::string& message) {
  return "\n  ! Error: " + message + "\n EC:" + std::to_string(code) +
         "\n\n VoderuRodazeze has is ended with errors.\n";
}

}  // namespace vrz::testing
