// What the 16-bit numbers of an imported acoustic model mean, and the front
// end its Gaussians expect. The pack builder encodes with these functions
// and a recognizer that scores the package decodes with the same ones, so
// the two can never disagree; docs/model-conventions.md explains them.
// Tested by tools/packbuild/model_conventions_test.cc.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vrz::language::model_conventions {

// Scores are costs: negative natural logarithms in units of 1/256.
inline constexpr double kCostUnitsPerNat = 256.0;
// Mean components: the feature value times 2^7 (range ±256).
inline constexpr double kMeanScale = 128.0;
// Variance components: -ln(variance) times 2^11 (variances e^-16 .. e^16).
inline constexpr double kLogPrecisionScale = 2048.0;
// Variances below this are raised to it before encoding (untrained
// Gaussians carry zeros).
inline constexpr double kVarianceFloor = 1.0e-4;
// Transition costs: an impossible transition.
inline constexpr std::uint16_t kNoTransition = 0xFFFF;

// Largest errors of an encode/decode round trip (half a step): absolute for
// means, relative for variances, in nats for costs.
inline constexpr double kMeanError = 0.5 / kMeanScale;
inline constexpr double kVarianceRelativeError = 0.5 / kLogPrecisionScale + 1e-6;
inline constexpr double kCostError = 0.5 / kCostUnitsPerNat;

namespace detail {
inline std::optional<std::int32_t> rounded_within(double v, double low, double high) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::round(v);
  if (r < low || r > high) return std::nullopt;
  return static_cast<std::int32_t>(r);
}
}  // namespace detail

// Each encoder gives nothing for a value that its 16 bits cannot hold.
inline std::optional<std::int16_t> encode_mean(double mean) {
  auto r = detail::rounded_within(mean * kMeanScale, -32768, 32767);
  if (!r) return std::nullopt;
  return static_cast<std::int16_t>(*r);
}
inline double decode_mean(std::int16_t word) { return word / kMeanScale; }

inline std::optional<std::int16_t> encode_variance(double variance) {
  if (!(variance > 0)) return std::nullopt;
  auto r = detail::rounded_within(-std::log(variance) * kLogPrecisionScale, -32768, 32767);
  if (!r) return std::nullopt;
  return static_cast<std::int16_t>(*r);
}
inline double decode_variance(std::int16_t word) { return std::exp(-word / kLogPrecisionScale); }

// A cost of 0 to 65534 units (0xFFFF stays free for kNoTransition).
inline std::optional<std::uint16_t> encode_cost(double nats) {
  auto r = detail::rounded_within(nats * kCostUnitsPerNat, 0, 65534);
  if (!r) return std::nullopt;
  return static_cast<std::uint16_t>(*r);
}
inline double decode_cost(std::uint16_t word) { return word / kCostUnitsPerNat; }

// Probability p as a cost; nothing for p = 0 or a cost beyond 16 bits.
inline std::optional<std::uint16_t> encode_probability(double p) {
  if (!(p > 0) || p > 1.0 + 1e-9) return std::nullopt;
  return encode_cost(-std::log(std::min(p, 1.0)));
}

// The variance constant of a Gaussian: half the sum of ln(2π variance) over
// its components, in cost units (signed: narrow Gaussians give negative
// constants). Computed from the decoded variances, so that a recognizer that
// decodes them gets the constant that belongs to them.
inline std::optional<std::int16_t> encode_variance_constant(double half_log_det_nats) {
  auto r = detail::rounded_within(half_log_det_nats * kCostUnitsPerNat, -32768, 32767);
  if (!r) return std::nullopt;
  return static_cast<std::int16_t>(*r);
}
inline double decode_variance_constant(std::int16_t word) { return word / kCostUnitsPerNat; }

// The front end the imported Gaussians were trained with: a recognizer must
// compute exactly these features. The importer refuses a model whose
// feat.params says otherwise.
struct FrontEnd {
  int sample_rate = 16000;
  int filters = 25;
  double lower_frequency = 130.0;
  double upper_frequency = 6800.0;
  std::string_view transform = "dct";
  int lifter = 22;
  std::string_view feature = "1s_c_d_dd";  // cepstra, deltas, double deltas
  std::string_view stream_split = "0-12/13-25/26-38";
  std::string_view gain_control = "none";
  std::string_view mean_normalisation = "batch";
  std::string_view variance_normalisation = "no";
  // Cepstral means that batch normalisation starts from.
  std::string_view initial_means = "41.00,-5.29,-0.12,5.09,2.48,-4.07,-1.37,-1.78,-5.08,-2.05,-6.45,-1.42,1.17";
  int cepstra = 13;
  int streams = 3;
};
inline constexpr FrontEnd kFrontEnd{};

// A silence mixture record. The compiler gives the silence unit the same
// mixture record in every stream, so the builder puts into each silence
// record the Gaussians of every stream's silence state, stream by stream,
// equally many of each. A recognizer that scores stream s takes only the part
// of s: the Gaussians of the other streams would score features they were
// never trained on.
struct RecordPart {
  std::size_t first = 0;  // the part's first Gaussian within the record
  std::size_t count = 0;
};
// Stream `stream`'s part of a silence record of `gaussians` Gaussians;
// nothing when the record does not split into kFrontEnd.streams equal parts
// (a model that keeps different numbers per stream), which is then scored
// whole in every stream.
inline std::optional<RecordPart> silence_record_part(std::size_t gaussians, std::size_t stream) {
  const auto streams = static_cast<std::size_t>(kFrontEnd.streams);
  if (gaussians % streams != 0 || stream >= streams) return std::nullopt;
  const std::size_t each = gaussians / streams;
  return RecordPart{stream * each, each};
}

// The package's model header for an imported model.
inline constexpr int kStaticWidth = 11;  // the largest the loader takes; unused by scoring

}  // namespace vrz::language::model_conventions
