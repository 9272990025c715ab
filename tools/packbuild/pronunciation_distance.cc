#include "tools/packbuild/pronunciation_distance.h"

#include <algorithm>

namespace vrz::packbuild {

PhoneCosts identity_phone_costs(std::size_t phones) {
  PhoneCosts costs;
  costs.phones = phones;
  costs.substitution.assign(phones * phones, 1);
  for (std::size_t p = 0; p < phones; ++p) costs.substitution[p * phones + p] = 0;
  costs.indel.assign(phones, 1);
  costs.least_extra = 1;
  return costs;
}

PhoneCosts measured_phone_costs(const PhoneDivergences& divergences) {
  const std::size_t n = divergences.phones;
  std::vector<double> distinct;
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a + 1; b < n; ++b) distinct.push_back(divergences.at(a, b));
  }
  double scale = 1;
  if (!distinct.empty()) {
    std::nth_element(distinct.begin(), distinct.begin() + distinct.size() / 2, distinct.end());
    if (distinct[distinct.size() / 2] > 0) scale = distinct[distinct.size() / 2];
  }
  PhoneCosts costs;
  costs.phones = n;
  costs.measured = true;
  costs.edge_share = kEdgeShare;
  costs.homophone = kMeasuredHomophone;
  costs.neighbourhood = kMeasuredNeighbourhood;
  costs.substitution.resize(n * n);
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      costs.substitution[a * n + b] = std::min(divergences.at(a, b) / scale, kMostSubstitution);
    }
    costs.indel.push_back(
        std::clamp(divergences.at(a, divergences.silence()) / scale, kLeastIndel, kMostSubstitution));
  }
  costs.least_extra = kLeastIndel * costs.edge_share;
  return costs;
}

PhoneCosts heard_in_noise(const PhoneCosts& costs, const std::vector<bool>& vowel) {
  if (vowel.size() != costs.phones) return costs;
  PhoneCosts noisy = costs;
  for (std::size_t a = 0; a < costs.phones; ++a) {
    if (vowel[a]) continue;
    noisy.indel[a] *= kConsonantShareInNoise;
    for (std::size_t b = 0; b < costs.phones; ++b) {
      if (!vowel[b]) noisy.substitution[a * costs.phones + b] *= kConsonantShareInNoise;
    }
  }
  noisy.least_extra *= kConsonantShareInNoise;
  return noisy;
}

double length_bound(const PhoneCosts& costs, std::size_t a, std::size_t b) {
  const std::size_t gap = a > b ? a - b : b - a;
  return static_cast<double>(gap) * costs.least_extra;
}

namespace {

// The cost of the phone at position at of its pronunciation (of length
// size), which the other pronunciation lacks: dropped before the other's
// phone at position before, its frames go to silence, or to a phone beside
// it that sounds alike, as an alignment of the model would give them. Only
// a word's outermost phone can go at the edge's share. Every extra phone
// costs at least least_extra, so that lengths bound the distance.
double absorbed(const PhoneCosts& costs, const Phones& own, std::size_t at, const Phones& other,
                std::size_t before) {
  const std::uint8_t phone = own[at];
  const bool edge = (before == 0 && at == 0) || (before == other.size() && at + 1 == own.size());
  double cost = costs.indel[phone] * (edge ? costs.edge_share : 1);
  if (before > 0) cost = std::min(cost, costs.replace(phone, other[before - 1]));
  if (before < other.size()) cost = std::min(cost, costs.replace(phone, other[before]));
  return std::max(cost, costs.least_extra);
}

}  // namespace

double pronunciation_distance(const PhoneCosts& costs, const Phones& a, const Phones& b, double limit) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Row i holds the cost of aligning a's first i phones with each prefix of b.
  std::vector<double> row(m + 1), next(m + 1);
  row[0] = 0;
  for (std::size_t j = 1; j <= m; ++j) row[j] = row[j - 1] + absorbed(costs, b, j - 1, a, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    next[0] = row[0] + absorbed(costs, a, i - 1, b, 0);
    double least = next[0];
    for (std::size_t j = 1; j <= m; ++j) {
      next[j] = std::min({row[j - 1] + costs.replace(a[i - 1], b[j - 1]), row[j] + absorbed(costs, a, i - 1, b, j),
                          next[j - 1] + absorbed(costs, b, j - 1, a, i)});
      least = std::min(least, next[j]);
    }
    if (least > limit) return kBeyond;
    row.swap(next);
  }
  return row[m] > limit ? kBeyond : row[m];
}

}  // namespace vrz::packbuild
