// Test support: a language pack made by the pack builder from a few lines
// (phones "q0", "q1", ... and dictionary lines in those names), and the
// stages' data of a compiler run that has loaded it as the front end's run
// would.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "netcomp/compile_stages.h"
#include "testutil/temp_dir.h"

namespace vrz::netcomp::testing {

struct PackRecipe {
  int phone_count = 40;
  // "WORD PH PH ..." in phone names "q0" ... ; several lines of a word are
  // its variants in order.
  std::vector<std::string> dictionary;
  std::string model = "trees no\nstates 1\n";  // model.txt of the pack builder
};

// Name of phone number n.
std::string phone(int n);

// Builds the pack into dir/pack and returns its path.
std::string build_pack(const testutil::TempDir& dir, const PackRecipe& recipe);

// The data of every stage of one compiler run, and the stages run on it.
struct Engine {
  // Parses and expands text (the front end's settings unless a test gives
  // others); nothing when the parse failed.
  std::optional<ExpandResult> compile_grammar(const std::string& text,
                                              const ExpansionSettings& settings = {});
  WriteResult write_network_files(const std::string& output_dir, const ByteVectors& byte_vectors = {});

  Endian byte_order = Endian::kBig;
  language::LanguageData language;
  ParsedGrammar parsed;
  ExpansionState expansion;
};

// The front end's expansion settings with another variant maximum and
// silence, for the tests that vary only those.
ExpansionSettings expansion_with(int variant_max, SilenceWord silence = SilenceWord::kAdded);

// A run that has loaded a pack with its own lexicon, as the front end does,
// and writes in the given byte order; load_result holds what the load
// returned.
struct LoadedEngine {
  explicit LoadedEngine(const PackRecipe& recipe, Endian byte_order = Endian::kLittle);

  testutil::TempDir dir;
  std::string pack;
  Engine engine;
  language::LoadResult load_result = language::LoadResult::kModelUnreadable;
};

// The state network in one line per part:
//   states: number:triphone/word[successors] ("-" for no word end)
//   start:  entry states of sentence node 1
//   final:  the final state list
std::string describe_states(const Engine& engine);

// The triphone table as "{phone,left,right}" entries.
std::string describe_triphones(const Engine& engine);

}  // namespace vrz::netcomp::testing
