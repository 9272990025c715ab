// The description of a synthetic acoustic model (model.txt): one "key value"
// line per option, blank lines and '#' comments skipped. Every option the
// compiler's model loader knows can be set, so test packs reach each of its
// paths.
#pragma once

#include <cstdint>
#include <string>

namespace vrz::packbuild {

enum class HeaderForm {
  full,         // all eleven header values
  nine_values,  // without weight mode and packed counts
  none,         // no "LRS-1.bin": the compiler's defaults apply
};

struct ModelOptions {
  int streams = 2;
  int dimension = 16;
  int static_width = 8;
  int states = 3;      // emitting states per HMM
  int gaussians = 2;   // largest Gaussian count of a mixture (counts vary 1..gaussians)
  bool trees = true;   // decision trees; without them the model is context-free
  int questions = 8;
  int question_phones = 4;  // largest number of phones a question names
  // Tied states of the decision trees, spread evenly over the trees (one per
  // phone, stream and emitting state); 0: each tree asks one or two
  // questions. The silence model's states come on top.
  int tied_states = 0;
  int weight_mode = 0;
  bool packed_counts = false;
  bool byte_means = false;
  bool byte_variances = false;
  bool mean_offset = true;
  bool per_stream_models = false;
  int compressed_means = 0;  // 0: "LRS-3.bin"; 16 or 256: the compressed files, table size
  HeaderForm header = HeaderForm::full;
  std::uint32_t seed = 1;
};

// SourceError (with the line) for an unknown key, a bad value or a
// combination the builder cannot make consistent.
ModelOptions parse_model_options(const std::string& text);

}  // namespace vrz::packbuild
