// A synthetic acoustic model, consistent in itself, generated from
// ModelOptions and the phone count of the pack's phone table, and its
// encoding as the pack's model files. The model holds the tables in the form
// the compiler's loader gives them back, so a test can compare the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "language/model_header.h"
#include "tools/packbuild/model_options.h"

namespace vrz::packbuild {

struct CompressedMeans {
  std::uint16_t centroid_count = 0;
  std::vector<std::uint16_t> centroids;   // centroid_count × dimension
  std::vector<std::uint16_t> classes;     // one per mean vector
  std::uint16_t correction_count = 0;     // 16 or 256
  std::vector<std::uint16_t> corrections;  // dimension × correction_count, component-major
  std::vector<std::uint16_t> number_words;  // packed correction numbers
};

struct SyntheticModel {
  language::ModelHeader header;
  HeaderForm header_form = HeaderForm::full;
  std::vector<std::uint16_t> scale;            // written when not empty
  bool trees = false;
  std::vector<std::uint8_t> questions;
  std::vector<std::uint32_t> question_offsets;
  std::vector<std::uint16_t> tree;
  std::vector<std::uint32_t> tree_table;
  std::vector<std::uint16_t> hmms;
  std::vector<std::uint32_t> hmm_offsets;
  std::vector<std::uint16_t> mixtures;
  std::vector<std::uint32_t> mixture_starts;
  std::uint16_t weight_stride = 0;
  std::vector<std::uint16_t> weights;          // written with a weight mode
  std::uint32_t mean_count = 0;
  std::vector<std::int16_t> means;             // as the loader gives them back
  bool compressed = false;
  CompressedMeans compressed_means;
  std::uint32_t variance_count = 0;
  std::vector<std::int16_t> variances;
  std::vector<std::uint16_t> variance_constants;
  std::vector<std::uint16_t> silence;          // emitting-state records, then the HMM
};

// SourceError when the options cannot give a model for this phone count
// (no phones; trees with more than 127 phones; more records or vectors than
// 16-bit references reach).
SyntheticModel synthesize_model(const ModelOptions& options, std::size_t phone_count);

// Every model file of the pack, by name.
std::map<std::string, std::string> encode_model_files(const SyntheticModel& model);

}  // namespace vrz::packbuild
