// Picks the heaviest Gaussians of a mixture: the package's mixture records
// are 16-bit positions, so a tied state keeps only a few of its codebook's
// Gaussians per stream.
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

}  // namespace vrz::packbuild
