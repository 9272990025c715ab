// How unlike the pack's phones sound to an imported acoustic model: for each
// pair of phones (and each phone against the model's silence) a symmetric
// divergence between the mixtures of their context-independent states, over
// every Gaussian of the model, not only those a pack keeps. The decoy chooser
// turns these into the costs of aligning two pronunciations. Tested by
// phone_divergence_test.cc.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/packbuild/source_model.h"

namespace vrz::packbuild {

struct PhoneDivergences {
  std::size_t phones = 0;      // the pack's phones, in phone-number order
  std::vector<double> values;  // (phones + 1)², silence last; symmetric, 0 on the diagonal

  double at(std::size_t a, std::size_t b) const { return values[a * (phones + 1) + b]; }
  std::size_t silence() const { return phones; }
};

// For phones p and q: the mean over the emitting states s of
// (D(p_s || q_s) + D(q_s || p_s)) / 2, D the variational approximation of the
// Kullback-Leibler divergence between two Gaussian mixtures, summed over the
// streams (which the model scores independently). SourceError when a phone
// (or the silence) is not a context-independent phone of the model, or the
// model's numbers give no finite divergence.
PhoneDivergences measure_phone_divergences(const SourceModel& model, const std::vector<std::string>& pack_phones,
                                           const std::string& silence);

}  // namespace vrz::packbuild
