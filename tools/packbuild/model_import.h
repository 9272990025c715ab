// Turns a model of the open speech toolkit (SourceModel) into the pack's
// acoustic model tables for the pack's phone table: decision trees grown to
// reproduce the triphone table, the heaviest Gaussians of every tied state,
// HMM shapes with their transitions, and a silence model, all in the 16-bit
// conventions of language/model_conventions.h. The report says how well the
// trees reproduce the source and how much mixture weight was kept.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/packbuild/model_builder.h"
#include "tools/packbuild/model_import_options.h"
#include "tools/packbuild/source_model.h"

namespace vrz::packbuild {

struct ImportReport {
  // Triphone states of the source (triphones × emitting states) by what the
  // compiler's contexts can ask for: a phone inside a word, or at a word
  // boundary beside silence (the compiler's boundary context).
  std::size_t met_states = 0;
  std::size_t agreeing_states = 0;  // of the met ones: the trees give their own tied state in every stream
  std::size_t edge_states = 0;  // of the met ones: at a word's edge, given the phone's context-independent state
  std::size_t cross_word_states = 0;   // at a word boundary beside a phone other than silence
  std::size_t filler_context_states = 0;  // a silence or noise phone as a context inside a word
  std::size_t filler_phone_states = 0;    // triphones of the silence and noise phones
  // Context pairs of the pack's phones that the source has no triphone for:
  // the trees give them the toolkit's nearest triphone.
  std::size_t context_pairs = 0;
  std::size_t backed_off_pairs = 0;
  std::vector<int> gaussians;       // kept per tied state, per stream
  std::vector<double> kept_weight;  // mean share of the mixture weight kept, per stream
  bool left_out_merged = false;     // the last Gaussian stands for the rest; kept_weight leaves it out
  int silence_gaussians = 0;        // per stream in the silence records
  std::size_t records = 0;          // mixture records (tied states × streams, silence included)
  std::size_t vectors = 0;          // mean (and variance) vectors
  std::size_t tree_values = 0;
  std::size_t questions = 0;
};

struct ImportedModel {
  SyntheticModel tables;
  ImportReport report;
};

// SourceError for phone tables that do not agree (naming the phone), a
// front end other than the one the conventions document, or tables beyond
// the format's limits.
ImportedModel import_model(const SourceModel& source, const std::vector<std::string>& pack_phones,
                           const ModelImportOptions& options);

// The report as lines for the builder's user.
std::vector<std::string> describe_import(const ImportReport& report);

}  // namespace vrz::packbuild
