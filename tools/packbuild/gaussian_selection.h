// Picks the heaviest Gaussians of a mixture, and merges the others into one:
// the package's mixture records are 16-bit positions, so a tied state keeps
// only a few of its codebook's Gaussians per stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vrz::packbuild {

struct SelectedGaussians {
  std::vector<std::uint32_t> densities;  // heaviest first; equal weights in density order
  std::vector<double> weights;           // renormalised to sum to 1
  double kept = 0;                       // share of the mixture's weight kept
};

// The k heaviest of the weights (all of them when there are fewer); a
// mixture without weight keeps its first k Gaussians with equal weights.
SelectedGaussians select_heaviest(const std::vector<double>& weights, std::size_t k);

// One diagonal Gaussian standing for several: their summed weight, and the
// mean and variance of the mixture they make (its first two moments).
struct MergedGaussian {
  double weight = 0;
  std::vector<double> mean;
  std::vector<double> variance;
};

// Merges Gaussian i of weights[i], means[i] and variances[i] (each width
// values) for every i; a set without weight gives weight 0 and the plain
// average.
MergedGaussian merge_gaussians(const std::vector<double>& weights, const std::vector<const float*>& means,
                               const std::vector<const float*>& variances, std::size_t width);

}  // namespace vrz::packbuild
