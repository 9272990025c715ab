/*
 * Turns grammar text into network and model files in three stages, to be called in this order.
 * Parsing fills the word network, expansion adds pronunciation variants to it and builds the
 * states, and writing combines both with the acoustic model. Each stage reports failure, memory
 * running out included, as a result value, and the first two clear what an earlier run left in
 * their outputs.
 */
#include "netcomp/compile_stages.h"

#include <new>
#include <vector>

#include "netcomp/grammar_parser.h"
#include "netcomp/model_conversion.h"
#include "netcomp/model_writer.h"
#include "netcomp/network_files.h"
#include "netcomp/pronunciation_variants.h"
#include "netcomp/state_builder.h"
#include "netcomp/word_models.h"

namespace vrz::netcomp {
namespace {

// Only the pack's lexicon restricts the settings: a maximum of 0 is refused with it but accepted
// with the external pronouncer.
bool forbidden_by_lexicon(const ExpansionSettings& settings) {
  if (settings.source != language::PronunciationSource::kPackLexicon) return false;
  return settings.variant_max == 0 || settings.base_pronunciation_only;
}

// The network files, then the model files, then the optional conversion of
// means and variances, then the switch file; false at the first that fails.
bool write_all(const OutputSettings& output, language::AcousticModel& model, const WordNetwork& network,
               const ExpansionState& expansion) {
  const language::ModelHeader& header = model.header;
  const bool low_byte_first = output.byte_order == Endian::kLittle;
  // Used when the grammar gave no sentence node, where front() would have nothing to refer to.
  const std::vector<std::int32_t> no_states;
  const NetworkView view{
      header.streams,
      network.words.size(),
      expansion.triphones.size(),
      expansion.states,
      network.sentence_nodes.empty() ? no_states : network.sentence_nodes.front().entry_states,
      expansion.final_states};
  // Both files are attempted before either result is looked at, so a failed word list does not
  // keep the network file from being written.
  const bool words_written = write_word_list(output.dir, network.words);
  const bool network_written = write_network_file(output.dir, kNetworkFile, view, low_byte_first);
  if (!words_written || !network_written) return false;
  if (!write_triphone_phones(output.dir, expansion.triphones.entries(), low_byte_first)) {
    return false;
  }
  if (write_model_files(output.dir, model, expansion.triphones.entries(), low_byte_first) != 0) {
    return false;
  }
  const ByteVectors& byte_vectors = output.byte_vectors;
  // Conversion is needed only where the model's values are not bytes yet and bytes are wanted:
  // byte_means 0 with means true converts, byte_means 1 with means true does not. It works in the
  // output directory, so the model files must be there first.
  if ((header.byte_means == 0 && byte_vectors.means) ||
      (header.byte_variances == 0 && byte_vectors.variances)) {
    if (convert_model(output.dir, output.dir, byte_vectors, header, low_byte_first) != 0) {
      return false;
    }
  }
  return write_switch_file(output.dir, switch_words(output), low_byte_first);
}

}  // namespace

SwitchWords switch_words(const OutputSettings& output) {
  // Given words win even where they differ from the derived ones: 2, 0, -1 stay so, while byte
  // means and low byte first alone would give 1, 0, 1.
  if (output.switch_words_as_given) return *output.switch_words_as_given;
  return {output.byte_vectors.means ? 1 : 0, output.byte_vectors.variances ? 1 : 0,
          output.byte_order == Endian::kLittle ? 1 : 0};
}

ParseResult parse_grammar_text(const std::string& text, SilenceWord silence,
                               ParsedGrammar& parsed) {
  parsed.grammar = GrammarState{};
  parsed.network.clear();
  try {
    parsed.grammar.text = text;
    // The rule table starts with one unnamed entry, which the first rule
    // overwrites; with no rule at all it stands for an empty start rule.
    parsed.grammar.rules.assign(1, GrammarRule{});
  } catch (const std::bad_alloc&) {
    return ParseResult::kOutOfMemory;
  }
  parsed.silence = silence;
  parsed.failure = StepFailure{};
  return parse_grammar(parsed) == 0 ? ParseResult::kParsed : ParseResult::kRejected;
}

ExpandResult expand_network(const ExpansionSettings& settings, const language::LanguageData& language,
                            WordNetwork& network, ExpansionState& expansion) {
  // Cleared even before the settings are checked, so a refused run leaves no tables of an earlier
  // one behind.
  expansion.clear_tables();
  if (forbidden_by_lexicon(settings)) return ExpandResult::kForbiddenSettings;
  expansion.settings = settings;
  // Taken before the variants are added, so it counts the grammar's own words only.
  expansion.grammar_word_count = static_cast<std::int32_t>(network.words.size());
  if (settings.variant_max > 1) {
    switch (add_variants(language.lexicon.get(), network, expansion)) {
      case VariantsResult::kAdded: break;
      case VariantsResult::kFailed: return ExpandResult::kFailed;
      case VariantsResult::kUncountable: return ExpandResult::kVariantsUncountable;
    }
  }
  // The word models live only while the states are built.
  std::vector<WordModel> models;
  try {
    // Sized after the variants step, because variants are words too and each word needs its model.
    models.resize(network.words.size());
  } catch (const std::bad_alloc&) {
    return ExpandResult::kFailed;
  }
  // The states are built from the models, so the second step runs only if the first succeeded;
  // failure then holds the error of the step that ended the stage.
  const bool built =
      run_checked(expansion.failure, [&] { create_hmm(language, network, expansion, models); }) &&
      run_checked(expansion.failure, [&] { build_states(language, network, expansion, models); });
  return built ? ExpandResult::kExpanded : ExpandResult::kFailed;
}

WriteResult write_network_files(const OutputSettings& output, language::AcousticModel& model,
                                const WordNetwork& network, const ExpansionState& expansion) {
  const language::ModelHeader& header = model.header;
  // A model already stored as bytes cannot be written as anything else here, so this is settled
  // before any file is written.
  if ((header.byte_means != 0 && !output.byte_vectors.means) ||
      (header.byte_variances != 0 && !output.byte_vectors.variances)) {
    return WriteResult::kNeedsNormalisation;
  }
  try {
    return write_all(output, model, network, expansion) ? WriteResult::kWritten
                                                         : WriteResult::kFailed;
  } catch (const std::bad_alloc&) {
    return WriteResult::kFailed;
  }
}

}  // namespace vrz::netcomp
