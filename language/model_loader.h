// Loading of the acoustic model: the header, the decision trees, the HMM
// shapes, the mixtures with their weights, mean and variance vectors, the
// variance constants and the silence model, plus the work tables that the
// model writer fills later.
#pragma once

#include <cstdint>
#include <string>

#include "language/model_header.h"
#include "language/model_tables.h"

namespace vrz::language {

struct AcousticModel {
  ModelHeader header;
  ModelTables tables;
  WorkTables work;
  bool context_free = false;  // no decision trees in the pack
};

// Counts that size a table of their own (HMM offsets, mixture records) above
// this cannot be held in memory: no pack comes near it.
inline constexpr std::uint32_t kMaxModelTableCount = std::uint32_t{1} << 24;

// load_acoustic_model's results.
inline constexpr int kAcousticModelLoaded = 0;
inline constexpr int kAcousticModelUnreadable = 1;
inline constexpr int kAcousticModelByteMeansWithOffset = 5;

// model_dir ends in "/". Returns 0; 1 when a file is missing, short where it
// must be whole, inconsistent or too large; 5 when the header combines byte
// means with the mean offset (nothing after the header is read then).
int load_acoustic_model(const std::string& model_dir, AcousticModel& model);

}  // namespace vrz::language
