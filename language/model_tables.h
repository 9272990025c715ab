// The acoustic model's tables as loaded from the language pack, and the work
// tables the model writer fills. Every table carries the count its file
// declared, so each reference into it can be checked where it is used.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "language/model_header.h"

namespace vrz::language {

// A table whose file declares count values. The file may hold fewer (such
// files are taken as read): the values missing at its end read as 0, without
// being stored.
template <typename T>
struct CountedTable {
  std::uint32_t count = 0;
  std::vector<T> values;  // the values the file holds, at most count

  bool holds(std::uint64_t index) const { return index < count; }
  T at(std::uint64_t index) const { return index < values.size() ? values[index] : T{}; }
  void clear() {
    count = 0;
    values = {};
  }
};

// Mean or variance vectors: count vectors of dimension components, each a
// 16-bit value, or a byte (0..255) when the pack stores bytes.
struct VectorTable {
  std::uint32_t count = 0;
  std::uint32_t dimension = 0;
  bool bytes = false;
  std::vector<std::int16_t> components;  // count × dimension, vector by vector

  std::span<std::int16_t> vector(std::uint32_t index) {
    return std::span<std::int16_t>(components).subspan(std::size_t{index} * dimension, dimension);
  }
  std::span<const std::int16_t> vector(std::uint32_t index) const {
    return std::span<const std::int16_t>(components).subspan(std::size_t{index} * dimension,
                                                             dimension);
  }
  void clear() { *this = VectorTable(); }
};

// Where the parts of one mixture record lie in the mixture table.
struct MixtureRecord {
  std::uint32_t start = 0;        // position of its first value
  std::uint32_t gaussians = 0;
  bool weights_inline = true;     // weight, mean, variance per Gaussian
  std::uint32_t weight_set = 0;   // without inline weights: the weight set
  std::uint32_t first_gaussian = 0;  // position of the first Gaussian's values
  std::uint32_t values_per_gaussian = 3;
  std::uint32_t length = 0;       // values of the whole record
};

struct ModelTables {
  std::vector<std::uint16_t> scale;              // "scale.bin": 2 × dimension, when read
  CountedTable<std::uint8_t> questions;          // "_qs.bin"
  CountedTable<std::uint32_t> question_offsets;  // "_qstbl.bin"
  CountedTable<std::uint16_t> tree;              // "_tree.bin"
  CountedTable<std::uint32_t> tree_table;        // "_tretbl.bin"
  CountedTable<std::uint16_t> hmms;              // "LRS-5.bin": records of n × n values
  CountedTable<std::uint32_t> hmm_offsets;       // "LRS-6.bin": checked at load
  std::uint32_t max_emitting_states = 0;         // largest n - 1 over all HMMs
  CountedTable<std::uint16_t> mixtures;          // "LRS-10.bin"
  std::uint16_t weight_stride = 0;               // "fxweight.cb"
  std::vector<std::uint16_t> weights;
  std::uint32_t mixture_count = 0;               // "LRS-11.bin"
  std::vector<std::uint32_t> mixture_starts;     // one per record, checked at load
  VectorTable means;                             // "LRS-3.bin" or the compressed files
  VectorTable variances;                         // "LRS-7.bin"
  CountedTable<std::uint16_t> variance_constants;  // "LRS-2.bin"
  std::vector<std::uint16_t> silence;            // "LRS-4.bin": n - 1 records, HMM number

  void clear() { *this = ModelTables(); }
};

// Filled by the model writer; sized by the loader. Output numbers start as -1.
struct WorkTables {
  std::vector<std::int32_t> mean_numbers;        // per mean vector
  std::vector<std::int32_t> mean_list;           // same count
  std::vector<std::int32_t> variance_numbers;    // per variance vector
  std::vector<std::int32_t> mixture_numbers;     // per mixture record
  std::vector<std::int32_t> mixture_positions;   // records + 1
  std::vector<std::int32_t> hmm_numbers;         // per HMM offset
  std::vector<std::int32_t> hmm_positions;       // HMMs + 1
  std::vector<std::int32_t> tied_states;         // largest emitting-state count

  void clear() { *this = WorkTables(); }
};

// Values of the mixture record that starts at start with this first value.
MixtureRecord mixture_record_layout(const ModelHeader& header, std::uint32_t start,
                                    std::uint16_t first_value, std::uint16_t second_value);

// Mixture record number record, laid out by the header's weight mode and
// packed counts; nothing for a record number beyond the loaded ones.
std::optional<MixtureRecord> mixture_record(const ModelHeader& header, const ModelTables& model,
                                            std::uint32_t record);

}  // namespace vrz::language
