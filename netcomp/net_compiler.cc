/*
 * Takes a grammar text through parsing, network expansion and file writing on the tables of one
 * engine. The parse empties the previous grammar's tables and fills the word network; the
 * expansion adds variants, gives each word a model and builds the states from those models.
 * Writing reads the results together with the loaded language model, so it has to follow a
 * successful compile. Steps report trouble by return value or through run.failed, which
 * run_checked sets and the next parse clears.
 */
#include "netcomp/net_compiler.h"

#include <new>

#include "netcomp/compile_error.h"
#include "netcomp/grammar_parser.h"
#include "netcomp/model_conversion.h"
#include "netcomp/model_writer.h"
#include "netcomp/network_files.h"
#include "netcomp/pronunciation_variants.h"
#include "netcomp/state_builder.h"
#include "netcomp/word_models.h"

namespace vrz::netcomp {
// Resets what one grammar produced but keeps silence, selection and variant_max, which the parse
// and the expansion set themselves.
void ExpansionState::clear_tables() {
  grammar_word_count = 0;
  variant_counter = 0;
  triphones.clear();
  states = {};
  final_states = {};
  successor_entries = 0;
}

int NetCompiler::compile_grammar(const std::string& text, int variant_max, int selection,
                                 int silence) {
  if (const int parsed = parse_grammar_text(text, silence); parsed != kCompileOk) return parsed;
  return expand_network(variant_max, selection);
}

int NetCompiler::parse_grammar_text(const std::string& text, int silence) {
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
  // run_checked only sets the flag, so without this reset an earlier grammar's failure would stop
  // expand_network right after create_hmm.
  run.failed = false;
  run.failure_message.clear();
  grammar.cursor = 0;
  return parse_grammar(*this) == 0 ? kCompileOk : kCompileFailed;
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
  // Taken before add_variants, which may append words, so the count covers the grammar's own words
  // only.
  expansion.grammar_word_count = static_cast<std::int32_t>(network.words.size());
  if (variant_max > 1) {
    if (const int result = add_variants(*this); result != 0) return result;
  }
  // The word models live only while the states are built.
  std::vector<WordModel> models;
  try {
    // Sized after the variant step so that added words have models too.
    models.resize(network.words.size());
  } catch (const std::bad_alloc&) {
    return kCompileFailed;
  }
  run_checked(*this, [&] { create_hmm(*this, models); });
  if (run.failed) return kCompileFailed;
  run_checked(*this, [&] { build_states(*this, models, 0); });
  return run.failed ? kCompileFailed : kCompileOk;
}

int NetCompiler::write_network_files(const std::string& output_dir, int mean_switch,
                                     int variance_switch, int flag) {
  const ModelHeader& header = language.model.header;
  // Checked before any file is written: byte means with mean switch 0 give 5 and leave output_dir
  // untouched.
  if ((header.byte_means != 0 && mean_switch == 0) ||
      (header.byte_variances != 0 && variance_switch == 0)) {
    return kWriteNeedsNormalisation;
  }
  const bool low_byte_first = run.byte_order != 0;
  try {
    // Serves as the start states when there is no sentence node, since front() on an empty vector
    // is undefined.
    const std::vector<std::int32_t> no_states;
    const NetworkView view{
        header.streams,
        network.words.size(),
        expansion.triphones.size(),
        expansion.states,
        network.sentence_nodes.empty() ? no_states : network.sentence_nodes.front().entry_states,
        expansion.final_states};
    const bool words_written = write_word_list(output_dir, network.words);
    const bool network_written =
        write_network_file(output_dir, kNetworkFile, view, low_byte_first);
    if (!words_written || !network_written) return kWriteFailed;
    if (!write_triphone_phones(output_dir, expansion.triphones.entries(), low_byte_first)) {
      return kWriteFailed;
    }
    if (write_model_files(output_dir, language.model, expansion.triphones.entries(),
                          low_byte_first) != 0) {
      return kWriteFailed;
    }
    // Runs when a switch is set for vectors the header does not mark as bytes, for example
    // byte_means 0 with mean switch 1. It works within output_dir, so write_model_files must come
    // first.
    if ((header.byte_means == 0 && mean_switch != 0) ||
        (header.byte_variances == 0 && variance_switch != 0)) {
      if (convert_model(output_dir, output_dir, mean_switch, variance_switch, header,
                        low_byte_first) != 0) {
        return kWriteFailed;
      }
    }
    if (!write_switch_file(output_dir, mean_switch, variance_switch, run.byte_order,
                           low_byte_first)) {
      return kWriteFailed;
    }
  } catch (const std::bad_alloc&) {
    return kWriteFailed;
  }
  // The files are complete with result 8 as well; the flag changes only what the caller is told.
  return flag != 0 ? kWriteFlagged : kWriteOk;
}

void NetCompiler::free_grammar_data() {
  grammar = GrammarState{};
  network.clear();
  expansion.clear_tables();
}

void NetCompiler::release() {
  free_language_data(language);
  language.lexicon.reset();
  free_grammar_data();
}

}  // namespace vrz::netcomp
