#include "tools/packbuild/decoy_choice.h"

#include <algorithm>
#include <map>

namespace vrz::packbuild {
namespace {

// A sparse neighbourhood is searched again this much wider, at most this
// often.
constexpr double kWidening = 2;
constexpr int kMostWidenings = 3;

// A distinct pronunciation near the magic word: one shape of the speech that
// may be heard as it.
struct Neighbour {
  Phones phones;
  double distance = 0;
  double weight = 0;
};

// The pronunciations searched (near) and the radius that bounds the
// neighbours among them.
struct Neighbourhood {
  double radius = 0;
  std::vector<NearPronunciation> near;
};

struct Candidate {
  std::uint32_t word = 0;
  double distance = 0;
  double distance_in_noise = 0;
  std::vector<std::uint32_t> rejects;  // neighbours nearer to it than to the magic word
};

// The distinct pronunciations of near beyond the homophones, at their
// nearest, nearest first.
std::vector<std::pair<double, Phones>> shapes_of(const PronunciationIndex& index,
                                                 const std::vector<NearPronunciation>& near) {
  std::map<Phones, double> nearest;
  for (const NearPronunciation& n : near) {
    if (n.distance >= index.costs().homophone) {
      nearest.emplace(index.word(n.word).pronunciations[n.pronunciation], n.distance);
    }
  }
  std::vector<std::pair<double, Phones>> shapes;
  for (auto& [phones, distance] : nearest) shapes.emplace_back(distance, phones);
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return shapes;
}

// The neighbourhood: the pronunciations within the neighbourhood distance,
// or, where those are fewer than kFewestNeighbours (a long word has few
// near it), the nearest kFewestNeighbours.
Neighbourhood neighbourhood_of(const PronunciationIndex& index, std::uint32_t magic) {
  const std::vector<Phones>& own = index.word(magic).pronunciations;
  Neighbourhood hood{index.costs().neighbourhood, index.within(own, index.costs().neighbourhood)};
  double scanned = hood.radius;
  for (int widened = 0; widened < kMostWidenings; ++widened) {
    const auto shapes = shapes_of(index, hood.near);
    if (shapes.size() >= kFewestNeighbours) {
      if (widened > 0) hood.radius = shapes[kFewestNeighbours - 1].first;
      return hood;
    }
    scanned *= kWidening;
    hood.near = index.within(own, scanned);
    hood.radius = scanned;
  }
  return hood;
}

std::vector<Neighbour> neighbours_of(const PronunciationIndex& index, const Neighbourhood& hood) {
  std::vector<Neighbour> neighbours;
  for (auto& [distance, phones] : shapes_of(index, hood.near)) {
    if (distance > hood.radius) break;
    neighbours.push_back({phones, distance, neighbour_weight(index.costs(), hood.radius, distance)});
  }
  return neighbours;
}

// The words that may be decoys among near within radius, in byte order,
// each at its nearest pronunciation; homophones of the magic word are never
// among them.
std::vector<Candidate> candidates_of(const PronunciationIndex& index, std::uint32_t magic,
                                     const std::vector<NearPronunciation>& near, double radius,
                                     const std::function<bool(std::uint32_t)>& may_take) {
  std::map<std::uint32_t, double> nearest;
  for (const NearPronunciation& n : near) {
    const auto [it, added] = nearest.emplace(n.word, n.distance);
    if (!added) it->second = std::min(it->second, n.distance);
  }
  std::vector<Candidate> candidates;
  for (const auto& [word, distance] : nearest) {
    if (word != magic && distance >= index.costs().homophone && distance <= radius && may_take(word)) {
      candidates.push_back({word, distance, 0, {}});
    }
  }
  return candidates;
}

// The candidates within the neighbourhood; where it holds too few of them,
// every word of the dictionary that may be a decoy.
std::vector<Candidate> find_candidates(const PronunciationIndex& index, std::uint32_t magic,
                                       const Neighbourhood& hood,
                                       const std::function<bool(std::uint32_t)>& may_take) {
  std::vector<Candidate> candidates = candidates_of(index, magic, hood.near, hood.radius, may_take);
  if (candidates.size() >= kDecoysPerMagicWord) return candidates;
  return candidates_of(index, magic, index.within(index.word(magic).pronunciations, kBeyond), kBeyond, may_take);
}

void find_rejects(const PronunciationIndex& index, const std::vector<Neighbour>& neighbours, Candidate& candidate) {
  const std::vector<Phones>& own = index.word(candidate.word).pronunciations;
  for (std::uint32_t k = 0; k < neighbours.size(); ++k) {
    const Neighbour& n = neighbours[k];
    if (word_distance(index.costs(), own, {n.phones}, n.distance) < n.distance) candidate.rejects.push_back(k);
  }
}

// The candidate with the best score: the weight it rejects that no earlier
// decoy did, times its safety (by its distance in noise); of equals the one farther from the magic
// word, then the first in byte order.
std::size_t best_candidate(const PhoneCosts& costs, double radius, const std::vector<Candidate>& candidates,
                           const std::vector<bool>& taken, const std::vector<Neighbour>& neighbours,
                           const std::vector<bool>& rejected, double& gain) {
  std::size_t best = candidates.size();
  double best_score = 0;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (taken[c]) continue;
    double sum = 0;
    for (std::uint32_t k : candidates[c].rejects) {
      if (!rejected[k]) sum += neighbours[k].weight;
    }
    const double score = sum * (1 - neighbour_weight(costs, radius, candidates[c].distance_in_noise));
    if (best == candidates.size() || score > best_score ||
        (score == best_score && candidates[c].distance > candidates[best].distance)) {
      best = c;
      best_score = score;
      gain = sum;
    }
  }
  return best;
}

}  // namespace

double neighbour_weight(const PhoneCosts& costs, double radius, double distance) {
  const double span = radius - costs.homophone;
  return span > 0 ? std::clamp((radius - distance) / span, 0.0, 1.0) : 1;
}

DecoySafety plain_safety(const PronunciationIndex& index, std::uint32_t magic) {
  return {index.costs(), index.word(magic).pronunciations};
}

DecoyChoice choose_decoys(const PronunciationIndex& index, std::uint32_t magic,
                          const std::function<bool(std::uint32_t)>& may_take, const DecoySafety& safety) {
  DecoyChoice choice;
  const Neighbourhood hood = neighbourhood_of(index, magic);
  const std::vector<Neighbour> neighbours = neighbours_of(index, hood);
  choice.radius = hood.radius;
  choice.neighbours = neighbours.size();
  for (const Neighbour& n : neighbours) choice.weight += n.weight;
  std::map<std::uint32_t, double> in_noise;
  std::vector<Candidate> candidates = find_candidates(index, magic, hood, [&](std::uint32_t word) {
    if (!may_take(word)) return false;
    const double d = word_distance(safety.in_noise, safety.spoken_forms, index.word(word).pronunciations);
    in_noise[word] = d;
    return d >= index.costs().homophone;
  });
  for (Candidate& candidate : candidates) {
    find_rejects(index, neighbours, candidate);
    candidate.distance_in_noise = in_noise.at(candidate.word);
  }

  std::vector<bool> taken(candidates.size()), rejected(neighbours.size());
  while (choice.decoys.size() < kDecoysPerMagicWord) {
    double gain = 0;
    const std::size_t best =
        best_candidate(index.costs(), hood.radius, candidates, taken, neighbours, rejected, gain);
    if (best == candidates.size()) break;
    taken[best] = true;
    for (std::uint32_t k : candidates[best].rejects) rejected[k] = true;
    choice.decoys.push_back(
        {index.word(candidates[best].word).word, candidates[best].distance, candidates[best].distance_in_noise, gain});
  }
  return choice;
}

std::optional<NearPronunciation> nearest_homophone(const PronunciationIndex& index, std::uint32_t magic,
                                                   const std::function<bool(std::uint32_t)>& skip) {
  const PhoneCosts& costs = index.costs();
  for (const NearPronunciation& near : index.within(index.word(magic).pronunciations, costs.homophone)) {
    if (near.word != magic && near.distance < costs.homophone && !skip(near.word)) return near;
  }
  return std::nullopt;
}

}  // namespace vrz::packbuild
