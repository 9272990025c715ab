// A small world for grammar-generation tests: a configuration, a vocabulary,
// a magic-word table and an (initially empty) language pack directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/settings_table.h"
#include "grammar/grammar_passes.h"
#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::testing {

// The magic word COMPUTER with the variants V0 .. V7.
inline MagicWordTable computer_table() {
  return {{"COMPUTER", {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7"}}};
}

inline WordList default_vocabulary() {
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
  testutil::PrintingSink messages;
  GrammarOptions options;
  GrammarTables tables;  // of the last generation that completed
  std::optional<Configuration> configuration;  // config, parsed by inputs()

  GrammarInputs inputs() {
    configuration = Configuration::from_lines(config);
    return {*configuration, vocabulary, magic_table, registry, settings, messages};
  }
  std::string generate() {
    GeneratedGrammar generated = generate_grammar(inputs(), options);
    tables = std::move(generated.tables);
    return generated.text;
  }
  // Runs generation expecting it to end the run; returns the exit status.
  int generate_failing(std::string* printed = nullptr) {
    testutil::EndedRun ended = testutil::run_until_ended([&] { generate(); });
    if (printed) *printed = ended.out;
    return ended.status;
  }
  // Writes the pack's extension table and word files.
  void write_extensions(std::vector<packbuild::ExtensionSource> extensions) {
    packbuild::PackSource source;
    source.extensions = std::move(extensions);
    packbuild::write_pack(source, pack.path());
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

using testutil::error_block;

}  // namespace vrz::testing
