#include "netcomp/net_compiler.h"

#include <new>

#include "netcomp/grammar_parser.h"

namespace vrz::netcomp {

int NetCompiler::compile_grammar(const std::string& text, int variant_max, int selection,
                                 int silence) {
  free_grammar_data();
  try {
    grammar.text = text;
    expansion.silence = silence;
    // The rule table starts with one unnamed entry, which the first rule
    // overwrites; with no rule at all it stands for an empty start rule.
    grammar.rules.assign(1, GrammarRule{});
    grammar.rule_count = 0;
  } catch (const std::bad_alloc&) {
    return kCompileNoMemory;
  }
  run.failed = false;
  run.failure_message.clear();
  grammar.cursor = 0;
  if (parse_grammar(*this) != 0) return kCompileFailed;
  return expand_network(variant_max, selection);
}

int NetCompiler::expand_network(int variant_max, int selection) {
  if (variant_max == 0 && (run.mode_flags & kModeStrictPronunciation) != 0) {
    return kCompileForbiddenSettings;
  }
  expansion.variant_max = variant_max;
  if (selection != 0 && (run.mode_flags & kModeStrictPronunciation) != 0) {
    return kCompileForbiddenSettings;
  }
  expansion.selection = selection;
  expansion.grammar_word_count = static_cast<std::int32_t>(network.words.size());
  // The expansion of the word network into word models, triphones and model
  // states runs here once it is built: pronunciation variants, word models,
  // triphone table, state network and final state list.
  return kCompileOk;
}

int NetCompiler::write_network_files(const std::string&, int, int, int) {
  // Not built yet: writing fails, so no run claims a package it did not write.
  return 1;
}

void NetCompiler::free_grammar_data() {
  grammar = GrammarState{};
  network.clear();
  expansion.grammar_word_count = 0;
  expansion.variant_counter = 0;
}

void NetCompiler::release() {
  free_language_data(language);
  free_grammar_data();
}

}  // namespace vrz::netcomp
