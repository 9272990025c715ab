/*
 * Measures how unlike the phones of an acoustic model are, as a symmetric matrix over the pack's
 * phones with silence as the last row and column. measure_phone_divergences finds each name in the
 * model and asks one Measurer for each pair of phones. The Measurer compares them state by state
 * and stream by stream in both directions, joining the mixtures' weights with tables of
 * divergences between single Gaussians. It keeps prepared codebooks and tables between calls and
 * holds the model by reference, so the model must outlive it.
 */
#include "tools/packbuild/phone_divergence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

#include "language/model_conventions.h"
#include "tools/packbuild/dictionary_source.h"

namespace vrz::packbuild {
namespace {

// One stream of one codebook, ready for divergences: per Gaussian its
// variances floored as the pack's conventions floor them, their inverses and
// the log of their product.
struct CodebookStream {
  std::size_t densities = 0;
  std::size_t width = 0;
  // Value i of Gaussian d stands at d * width + i.
  std::vector<double> means, variances, inverse;  // densities × width
  std::vector<double> log_det;                    // densities
};

CodebookStream prepare(const SourceModel& m, std::uint32_t codebook, std::uint32_t stream) {
  CodebookStream c;
  c.densities = m.means.densities;
  c.width = m.means.widths[stream];
  for (std::uint32_t d = 0; d < m.means.densities; ++d) {
    // The offset comes from the means but also indexes the variances, so the two must share one
    // layout.
    const std::size_t at = m.means.offset(codebook, stream, d);
    double log_det = 0;
    for (std::size_t i = 0; i < c.width; ++i) {
      // Inverse and logarithm are taken from the floored value, so that all terms of the
      // divergence describe the same Gaussian.
      const double variance =
          std::max<double>(m.variances.values[at + i], language::model_conventions::kVarianceFloor);
      c.means.push_back(m.means.values[at + i]);
      c.variances.push_back(variance);
      c.inverse.push_back(1 / variance);
      log_det += std::log(variance);
    }
    c.log_det.push_back(log_det);
  }
  return c;
}

// KL(x_a || y_b) between diagonal Gaussians, for every a of x and b of y,
// row-major.
std::vector<double> gaussian_divergences(const CodebookStream& x, const CodebookStream& y) {
  std::vector<double> table(x.densities * y.densities);
  for (std::size_t a = 0; a < x.densities; ++a) {
    const double* mean_a = &x.means[a * x.width];
    const double* var_a = &x.variances[a * x.width];
    for (std::size_t b = 0; b < y.densities; ++b) {
      const double* mean_b = &y.means[b * y.width];
      const double* inverse_b = &y.inverse[b * y.width];
      double sum = 0;
      for (std::size_t i = 0; i < x.width; ++i) {
        const double diff = mean_a[i] - mean_b[i];
        sum += (var_a[i] + diff * diff) * inverse_b[i];
      }
      // The closed form for diagonal Gaussians. With width 1, both variances 1 and means 0 and 2,
      // sum is (1 + 4) * 1 = 5 and the result 0.5 * (0 - 0 + 5 - 1) = 2.
      table[a * y.densities + b] = 0.5 * (y.log_det[b] - x.log_det[a] + sum - static_cast<double>(x.width));
    }
  }
  return table;
}

// The log weights of a tied state's mixture in one stream, normalised.
std::vector<double> log_weights(const MixtureWeights& w, std::uint32_t stream, std::uint32_t senone) {
  std::vector<double> logs(w.densities);
  // The total is needed before any weight can be normalised: weights 2 and 6 give total 8 and the
  // logs of 0.25 and 0.75.
  double total = 0;
  for (std::uint32_t d = 0; d < w.densities; ++d) total += MixtureWeights::weight(w.cost(stream, d, senone));
  for (std::uint32_t d = 0; d < w.densities; ++d) {
    logs[d] = std::log(MixtureWeights::weight(w.cost(stream, d, senone)) / total);
  }
  return logs;
}

// log Σ_b e^(log_g[b] − row[b]).
double log_sum(const std::vector<double>& log_g, const double* row) {
  // The largest exponent is taken out first, since large divergences would make every e^x
  // underflow to 0. For two exponents of -1000, top is -1000, sum is 2 and the result about
  // -999.31 instead of minus infinity.
  double top = -std::numeric_limits<double>::infinity();
  for (std::size_t b = 0; b < log_g.size(); ++b) top = std::max(top, log_g[b] - row[b]);
  double sum = 0;
  for (std::size_t b = 0; b < log_g.size(); ++b) sum += std::exp(log_g[b] - row[b] - top);
  return top + std::log(sum);
}

// The variational approximation of D(f || g):
// Σ_a f_a (log Σ_a' f_a' e^(−KL(a||a')) − log Σ_b g_b e^(−KL(a||b))).
double mixture_divergence(const std::vector<double>& log_f, const std::vector<double>& log_g,
                          const std::vector<double>& self, const std::vector<double>& cross) {
  double sum = 0;
  for (std::size_t a = 0; a < log_f.size(); ++a) {
    // Both tables are read by row a. When f and g are the same mixture over the same codebook, the
    // two log sums are equal and the term is 0.
    sum += std::exp(log_f[a]) *
           (log_sum(log_f, &self[a * log_f.size()]) - log_sum(log_g, &cross[a * log_g.size()]));
  }
  // The approximation can fall below zero, which a divergence cannot. A NaN passes through,
  // because std::max returns its first argument when the comparison is false, and the finiteness
  // check at the end then sees it.
  return std::max(sum, 0.0);
}

class Measurer {
 public:
  explicit Measurer(const SourceModel& m) : m_(m) {}

  // The model's context-independent phone of a name.
  std::uint32_t phone(const std::string& name) const {
    const auto& phones = m_.definition.phones;
    const auto it = std::find(phones.begin(), phones.end(), name);
    if (it == phones.end()) throw SourceError(0, "phone " + name + " is not a phone of the model");
    return static_cast<std::uint32_t>(it - phones.begin());
  }

  // (D(p||q) + D(q||p)) / 2 summed over the streams, averaged over the states.
  double divergence(std::uint32_t p, std::uint32_t q) {
    double sum = 0;
    for (std::uint32_t state = 0; state < m_.definition.states; ++state) {
      // The phone's index is used directly as an entry index, so entries must begin with the
      // context-independent phones in the order of definition.phones.
      const std::uint32_t sp = m_.definition.senone(m_.definition.entries[p], state);
      const std::uint32_t sq = m_.definition.senone(m_.definition.entries[q], state);
      for (std::uint32_t stream = 0; stream < m_.means.streams; ++stream) {
        sum += directed(sp, sq, stream) + directed(sq, sp, stream);
      }
    }
    // With three states, one stream and directed values 1 and 3 in each state, sum is 12 and the
    // result 12 / 6 = 2.
    return sum / (2.0 * m_.definition.states);
  }

 private:
  double directed(std::uint32_t f, std::uint32_t g, std::uint32_t stream) {
    const std::uint32_t cf = m_.codebook_of(f);
    const std::uint32_t cg = m_.codebook_of(g);
    // Both arguments are references into the caches. At most one of them is cross_, as the first
    // call has equal codebooks and is answered from self_, so neither call overwrites the other's
    // table.
    return mixture_divergence(log_weights(m_.weights, stream, f), log_weights(m_.weights, stream, g),
                              table(cf, cf, stream), table(cf, cg, stream));
  }

  // The Gaussian divergences of two codebooks in a stream; the last cross
  // table is kept, as the states of one phone pair mostly share codebooks.
  const std::vector<double>& table(std::uint32_t x, std::uint32_t y, std::uint32_t stream) {
    const Key key{x, y, stream};
    if (x == y) {
      auto it = self_.find(key);
      if (it == self_.end()) it = self_.emplace(key, gaussian_divergences(codebook(x, stream), codebook(x, stream))).first;
      return it->second;
    }
    // The key is ordered, as KL(x || y) differs from KL(y || x): swapped codebooks need a table of
    // their own.
    if (cross_key_ != key) {
      cross_ = gaussian_divergences(codebook(x, stream), codebook(y, stream));
      cross_key_ = key;
    }
    return cross_;
  }

  // The returned reference stays valid when further codebooks are added, which std::map
  // guarantees; table() relies on it while it holds two of them.
  const CodebookStream& codebook(std::uint32_t c, std::uint32_t stream) {
    const std::pair<std::uint32_t, std::uint32_t> key{c, stream};
    auto it = codebooks_.find(key);
    if (it == codebooks_.end()) it = codebooks_.emplace(key, prepare(m_, c, stream)).first;
    return it->second;
  }

  using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
  const SourceModel& m_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, CodebookStream> codebooks_;
  std::map<Key, std::vector<double>> self_;
  // Matches no request: equal codebooks are answered before this key is compared.
  Key cross_key_{~0u, ~0u, ~0u};
  std::vector<double> cross_;
};

}  // namespace

PhoneDivergences measure_phone_divergences(const SourceModel& model, const std::vector<std::string>& pack_phones,
                                           const std::string& silence) {
  Measurer measurer(model);
  std::vector<std::uint32_t> source;
  for (const std::string& name : pack_phones) source.push_back(measurer.phone(name));
  // Silence goes last, so its index equals d.phones: two pack phones give a 3 × 3 matrix with
  // silence at index 2.
  source.push_back(measurer.phone(silence));
  PhoneDivergences d;
  d.phones = pack_phones.size();
  const std::size_t n = source.size();
  d.values.assign(n * n, 0);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) {
      // Two names can lead to the same model phone, for instance when the pack's phones include
      // the silence phone; their divergence is 0 without measuring.
      const double value = source[a] == source[b] ? 0 : measurer.divergence(source[a], source[b]);
      if (!std::isfinite(value)) {
        // Only b can be the silence index, since a is always smaller than b; pack_phones[a] is
        // therefore in range.
        const std::string name_b = b == d.phones ? silence : pack_phones[b];
        throw SourceError(0, "the model's Gaussians give phones " + pack_phones[a] + " and " + name_b +
                                 " no finite divergence");
      }
      // Each pair is measured once and stored in both places; the diagonal keeps the 0 from
      // assign().
      d.values[a * n + b] = d.values[b * n + a] = value;
    }
  }
  return d;
}

}  // namespace vrz::packbuild
