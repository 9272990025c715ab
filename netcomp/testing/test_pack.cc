/*
 * Turns a short recipe into a language pack on disk, loads it, runs the grammar stages on it and
 * prints the resulting tables as text that tests can compare. Constructing a LoadedEngine builds
 * the pack and loads it into engine.language; compile_grammar then fills parsed and expansion,
 * which write_network_files and the describe functions read. A grammar therefore has to be
 * compiled before those have anything to show.
 */
#include "netcomp/testing/test_pack.h"

#include <sstream>

#include "tools/packbuild/pack_builder.h"

namespace vrz::netcomp::testing {
namespace {

std::string join_numbers(const std::vector<std::int32_t>& numbers) {
  std::string text;
  // The space goes in only once text holds something, so {3, 5} gives "3 5" and an empty list
  // gives an empty string.
  for (const std::int32_t n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

}  // namespace

std::string phone(int n) { return "q" + std::to_string(n); }

std::string build_pack(const testutil::TempDir& dir, const PackRecipe& recipe) {
  packbuild::PackSource source;
  packbuild::LexiconSource lexicon;
  lexicon.alphabet = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z _ - '";
  for (int p = 0; p < recipe.phone_count; ++p) lexicon.phones.push_back(phone(p));
  for (const std::string& line : recipe.dictionary) {
    std::istringstream words(line);
    packbuild::PronunciationSource pronunciation;
    words >> pronunciation.word;
    for (std::string name; words >> name;) pronunciation.phones.push_back(name);
    lexicon.pronunciations.push_back(pronunciation);
  }
  source.lexicon = lexicon;
  source.model = packbuild::parse_model_options(recipe.model);
  const std::string pack = dir.file("pack");
  packbuild::write_pack(source, pack);
  return pack;
}

std::optional<ExpandResult> Engine::compile_grammar(const std::string& text,
                                                    const ExpansionSettings& settings) {
  // A failed parse returns before the expansion runs, so expansion keeps whatever an earlier call
  // left in it. The silence choice reaches both stages, here directly and below inside settings,
  // so they agree on it.
  if (parse_grammar_text(text, settings.silence, parsed) != ParseResult::kParsed) return std::nullopt;
  return expand_network(settings, language, parsed.network, expansion);
}

WriteResult Engine::write_network_files(const std::string& output_dir, const ByteVectors& byte_vectors) {
  OutputSettings output;
  output.dir = output_dir;
  output.byte_vectors = byte_vectors;
  output.byte_order = byte_order;
  return netcomp::write_network_files(output, language.model, parsed.network, expansion);
}

ExpansionSettings expansion_with(int variant_max, SilenceWord silence) {
  ExpansionSettings settings;
  settings.variant_max = variant_max;
  settings.silence = silence;
  return settings;
}

// Members are initialised in the order of their declaration, so dir exists before build_pack
// writes into it. A failed load is not raised here; a test has to look at load_result.
LoadedEngine::LoadedEngine(const PackRecipe& recipe, Endian byte_order)
    : pack(build_pack(dir, recipe)) {
  engine.byte_order = byte_order;
  load_result = language::load_language_files(engine.language, pack, "", "", "",
                                              language::PronunciationSource::kPackLexicon);
}

std::string describe_states(const Engine& engine) {
  std::string states = "states:";
  for (std::size_t s = 0; s < engine.expansion.states.size(); ++s) {
    const NetState& state = engine.expansion.states[s];
    // State 3 with triphone 7, no word end and successors 3 and 4 prints as "3:7/-[3 4]".
    states += " " + std::to_string(s) + ":" + std::to_string(state.triphone) + "/" +
              (state.ends_word() ? std::to_string(state.word) : "-") + "[" +
              join_numbers(state.successors) + "]";
  }
  // An empty network has no front node to ask, so it prints an empty start list.
  const auto& nodes = engine.parsed.network.sentence_nodes;
  return states + "\nstart: " +
         join_numbers(nodes.empty() ? std::vector<std::int32_t>{} : nodes.front().entry_states) +
         "\nfinal: " + join_numbers(engine.expansion.final_states);
}

std::string describe_triphones(const Engine& engine) {
  std::string text;
  for (const Triphone& t : engine.expansion.triphones.entries()) {
    text += (text.empty() ? "{" : " {") + std::to_string(t.phone) + "," + std::to_string(t.left) +
            "," + std::to_string(t.right) + "}";
  }
  return text;
}

}  // namespace vrz::netcomp::testing
