/*
 * Reduces a Gaussian mixture in two ways: by keeping its heaviest components with rescaled
 * weights, or by merging components into one with the same mean and variance.
 */
#include "tools/packbuild/gaussian_selection.h"

#include <algorithm>
#include <numeric>

namespace vrz::packbuild {

// Weights 0.2, 0.5, 0.3 with k = 2 keep densities 1 and 2 at 0.625 and 0.375, and kept is 0.8.
SelectedGaussians select_heaviest(const std::vector<double>& weights, std::size_t k) {
  std::vector<std::uint32_t> order(weights.size());
  std::iota(order.begin(), order.end(), 0u);
  // A stable sort keeps equal weights in index order, so the choice is repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return weights[a] > weights[b]; });
  order.resize(std::min(k, order.size()));
  SelectedGaussians s;
  s.densities = order;
  double total = 0, kept = 0;
  for (double w : weights) total += w;
  for (std::uint32_t d : order) kept += weights[d];
  for (std::uint32_t d : order) {
    s.weights.push_back(kept > 0 ? weights[d] / kept : 1.0 / static_cast<double>(order.size()));
  }
  s.kept = total > 0 ? kept / total : 0;
  return s;
}

MergedGaussian merge_gaussians(const std::vector<double>& weights, const std::vector<const float*>& means,
                               const std::vector<const float*>& variances, std::size_t width) {
  MergedGaussian merged;
  merged.mean.assign(width, 0);
  merged.variance.assign(width, 0);
  for (double w : weights) merged.weight += w;
  if (weights.empty()) return merged;
  std::vector<double> second(width, 0);  // the mixture's E[x²] per component
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Without any weight the components share equally, which avoids dividing by zero.
    const double share = merged.weight > 0 ? weights[i] / merged.weight : 1.0 / static_cast<double>(weights.size());
    for (std::size_t c = 0; c < width; ++c) {
      merged.mean[c] += share * means[i][c];
      second[c] += share * (variances[i][c] + static_cast<double>(means[i][c]) * means[i][c]);
    }
  }
  for (std::size_t c = 0; c < width; ++c) {
    // Variance is E[x²] less the squared mean; rounding can push it just below zero, hence the
    // floor.
    merged.variance[c] = std::max(0.0, second[c] - merged.mean[c] * merged.mean[c]);
  }
  return merged;
}

}  // namespace vrz::packbuild
