// The tables of an imported model that hold numbers rather than structure:
// mixture records with the heaviest Gaussians of each tied state, the mean
// and variance vectors with their constants, the HMM shapes with their
// transition costs, and the silence model.
#include <cmath>
#include <numeric>
#include <numbers>

#include "language/model_conventions.h"
#include "tools/packbuild/gaussian_selection.h"
#include "tools/packbuild/model_importer.h"

namespace vrz::packbuild {

namespace conventions = language::model_conventions;

namespace {
// Tree leaves hold 15-bit record numbers; mixtures name vectors in 16 bits.
constexpr std::size_t kMaxRecords = 0x8000;
constexpr std::size_t kMaxVectors = 0x10000;
}  // namespace

int ModelImporter::gaussians_in(std::uint32_t stream) const {
  return o_.gaussians.size() == 1 ? o_.gaussians[0] : o_.gaussians[stream];
}

std::uint32_t ModelImporter::codebook_of(std::uint32_t senone) const { return src_.codebook_of(senone); }

std::uint16_t ModelImporter::vector_of(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density) {
  const std::size_t offset = src_.means.offset(codebook, stream, density);
  if (const auto it = vectors_.find(offset); it != vectors_.end()) return it->second;
  const std::string which = "codebook " + std::to_string(codebook) + ", stream " + std::to_string(stream) +
                            ", Gaussian " + std::to_string(density);
  const std::uint32_t width = src_.means.widths[stream];
  const std::vector<double> mean(&src_.means.values[offset], &src_.means.values[offset] + width);
  const std::vector<double> variance(&src_.variances.values[offset], &src_.variances.values[offset] + width);
  const std::uint16_t number = add_vector(which, mean, variance);
  vectors_.emplace(offset, number);
  return number;
}

std::uint16_t ModelImporter::add_vector(const std::string& which, const std::vector<double>& mean,
                                        const std::vector<double>& variance) {
  if (m_.mean_count >= kMaxVectors) throw SourceError(0, "more than 65536 Gaussians: vector numbers are 16 bits");
  double half_log_det = 0;
  for (std::size_t c = 0; c < mean.size(); ++c) {
    const auto encoded_mean = conventions::encode_mean(mean[c]);
    if (!encoded_mean) throw SourceError(0, "the mean of " + which + " lies beyond 16 bits");
    m_.means.push_back(*encoded_mean);
    const auto word = conventions::encode_variance(std::max(variance[c], conventions::kVarianceFloor));
    if (!word) throw SourceError(0, "the variance of " + which + " lies beyond 16 bits");
    m_.variances.push_back(*word);
    half_log_det += 0.5 * std::log(2 * std::numbers::pi * conventions::decode_variance(*word));
  }
  const auto constant = conventions::encode_variance_constant(half_log_det);
  if (!constant) throw SourceError(0, "the variance constant of " + which + " lies beyond 16 bits");
  m_.variance_constants.push_back(static_cast<std::uint16_t>(*constant));
  ++m_.variance_count;
  return static_cast<std::uint16_t>(m_.mean_count++);
}

void ModelImporter::add_gaussian(std::uint32_t codebook, std::uint32_t stream, std::uint32_t density,
                                 double weight) {
  add_mixture_entry(weight, vector_of(codebook, stream, density));
}

void ModelImporter::add_mixture_entry(double weight, std::uint16_t vector) {
  const auto cost = conventions::encode_probability(weight);
  if (!cost) throw SourceError(0, "a mixture weight too small for 16 bits");
  m_.mixtures.push_back(*cost);
  m_.mixtures.push_back(vector);  // mean
  m_.mixtures.push_back(vector);  // variance: same number, both tables grow together
}

// With left-out Gaussians merged: the k - 1 heaviest at their share of the
// whole mixture, then one Gaussian for all the others at theirs.
void ModelImporter::add_merged_record(std::uint32_t senone, std::uint32_t stream, const std::vector<double>& weights,
                                      std::size_t k) {
  const SelectedGaussians heaviest = select_heaviest(weights, k - 1);
  const std::uint32_t codebook = codebook_of(senone);
  std::vector<bool> kept(weights.size(), false);
  for (std::uint32_t d : heaviest.densities) kept[d] = true;
  std::vector<double> rest_weights;
  std::vector<const float*> rest_means, rest_variances;
  for (std::uint32_t d = 0; d < weights.size(); ++d) {
    if (kept[d]) continue;
    const std::size_t offset = src_.means.offset(codebook, stream, d);
    rest_weights.push_back(weights[d]);
    rest_means.push_back(&src_.means.values[offset]);
    rest_variances.push_back(&src_.variances.values[offset]);
  }
  const MergedGaussian rest = merge_gaussians(rest_weights, rest_means, rest_variances, src_.means.widths[stream]);
  const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
  m_.mixtures.push_back(static_cast<std::uint16_t>(heaviest.densities.size() + 1));
  for (std::size_t i = 0; i < heaviest.densities.size(); ++i) {
    add_gaussian(codebook, stream, heaviest.densities[i], heaviest.weights[i] * heaviest.kept);
  }
  const std::string which = "the left-out Gaussians of tied state " + std::to_string(senone) + ", stream " +
                            std::to_string(stream);
  add_mixture_entry(rest.weight / total, add_vector(which, rest.mean, rest.variance));
  kept_sum_[stream] += heaviest.kept;
}

std::uint32_t ModelImporter::record_of(std::uint32_t senone, std::uint32_t stream) {
  const std::uint32_t key = senone * streams_ + stream;
  if (const auto it = records_.find(key); it != records_.end()) return it->second;
  const auto record = static_cast<std::uint32_t>(m_.mixture_starts.size());
  if (record >= kMaxRecords) throw SourceError(0, "more than 32768 mixture records: tree leaves hold 15 bits");
  m_.mixture_starts.push_back(static_cast<std::uint32_t>(m_.mixtures.size()));
  std::vector<double> weights(src_.weights.densities);
  for (std::uint32_t d = 0; d < weights.size(); ++d) {
    weights[d] = MixtureWeights::weight(src_.weights.cost(stream, d, senone));
  }
  const auto k = static_cast<std::size_t>(gaussians_in(stream));
  const SelectedGaussians kept = select_heaviest(weights, k);
  if (o_.left_out == LeftOutGaussians::merged && kept.kept > 0 && kept.kept < 1) {
    add_merged_record(senone, stream, weights, k);
  } else {
    m_.mixtures.push_back(static_cast<std::uint16_t>(kept.densities.size()));
    for (std::size_t i = 0; i < kept.densities.size(); ++i) {
      add_gaussian(codebook_of(senone), stream, kept.densities[i], kept.weights[i]);
    }
    kept_sum_[stream] += kept.kept;
  }
  ++kept_records_[stream];
  records_.emplace(key, record);
  return record;
}

// An HMM record of n × n values (n = emitting states + 1): n, then the costs
// of entering each emitting state, then per emitting state the costs of
// going to each emitting state and to the exit.
void ModelImporter::add_hmm(std::uint32_t matrix) {
  const std::uint32_t states = def_.states;
  m_.hmm_offsets.push_back(static_cast<std::uint32_t>(m_.hmms.size()));
  m_.hmms.push_back(static_cast<std::uint16_t>(states + 1));
  for (std::uint32_t j = 0; j < states; ++j) m_.hmms.push_back(j == 0 ? 0 : conventions::kNoTransition);
  for (std::uint32_t i = 0; i < states; ++i) {
    for (std::uint32_t j = 0; j <= states; ++j) {
      const double p = src_.transitions.at(matrix, i, j);
      const auto cost = conventions::encode_probability(p);
      m_.hmms.push_back(p > 0 && cost ? *cost : conventions::kNoTransition);
    }
  }
}

// One HMM per pack phone (the HMM number is the phone number), then the
// silence HMM.
void ModelImporter::make_hmms() {
  for (std::uint8_t phone : source_phone_) add_hmm(def_.entries[phone].transition);
  add_hmm(def_.entries[silence_].transition);
}

// The compiler gives the silence unit the same records in every stream, so
// each silence record holds the heaviest Gaussians of the silence state in
// every stream, each stream's weights as in its own mixture: in stream s the
// Gaussians of s score the frame as the silence state does.
void ModelImporter::make_silence() {
  for (std::uint32_t k = 0; k < def_.states; ++k) {
    const auto record = static_cast<std::uint32_t>(m_.mixture_starts.size());
    if (record >= kMaxRecords) throw SourceError(0, "more than 32768 mixture records: tree leaves hold 15 bits");
    m_.mixture_starts.push_back(static_cast<std::uint32_t>(m_.mixtures.size()));
    const std::uint32_t senone = def_.senone(def_.entries[silence_], k);
    std::vector<SelectedGaussians> per_stream;
    std::size_t count = 0;
    for (std::uint32_t s = 0; s < streams_; ++s) {
      std::vector<double> weights(src_.weights.densities);
      for (std::uint32_t d = 0; d < weights.size(); ++d) {
        weights[d] = MixtureWeights::weight(src_.weights.cost(s, d, senone));
      }
      const int kept = o_.silence_gaussians > 0 ? o_.silence_gaussians : gaussians_in(s);
      per_stream.push_back(select_heaviest(weights, static_cast<std::size_t>(kept)));
      count += per_stream.back().densities.size();
    }
    m_.mixtures.push_back(static_cast<std::uint16_t>(count));
    for (std::uint32_t s = 0; s < streams_; ++s) {
      for (std::size_t i = 0; i < per_stream[s].densities.size(); ++i) {
        add_gaussian(codebook_of(senone), s, per_stream[s].densities[i], per_stream[s].weights[i]);
      }
    }
    m_.silence.push_back(static_cast<std::uint16_t>(record));
  }
  m_.silence.push_back(static_cast<std::uint16_t>(pack_phones_.size()));
}

}  // namespace vrz::packbuild
