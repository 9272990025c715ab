#include "tools/packbuild/gaussian_selection.h"

#include <algorithm>
#include <numeric>

namespace vrz::packbuild {

SelectedGaussians select_heaviest(const std::vector<double>& weights, std::size_t k) {
  std::vector<std::uint32_t> order(weights.size());
  std::iota(order.begin(), order.end(), 0u);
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

}  // namespace vrz::packbuild
