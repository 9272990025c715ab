#include "listen/frame_scorer.h"

#include <algorithm>
#include <cmath>

namespace vrz::listen {

float combined_cost(const float* costs, std::size_t count) {
  if (count == 0) return kImpossible;
  const float best = *std::min_element(costs, costs + count);
  if (std::isinf(best)) return kImpossible;
  // Single precision: the terms are at most 1 and a cost needs no more than
  // a float's seven digits, and expf is twice as quick as exp.
  float sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += std::exp(best - costs[i]);
  return best - std::log(sum);
}

FrameScorer::FrameScorer(const ListeningModel& model)
    : model_(model),
      scored_in_frame_(kStreams * model.mixtures.size(), 0),
      cost_(kStreams * model.mixtures.size(), kImpossible) {}

void FrameScorer::start_frame(const float* features) {
  features_ = features;
  ++frame_;
}

float FrameScorer::state_cost(const NetworkNode& node, std::size_t emitting_state) {
  float cost = 0;
  for (std::size_t stream = 0; stream < kStreams; ++stream) {
    cost += mixture_cost(stream, node.mixtures[stream][emitting_state]);
  }
  return cost;
}

float FrameScorer::mixture_cost(std::size_t stream, std::uint32_t mixture) {
  const std::size_t slot = stream * model_.mixtures.size() + mixture;
  if (scored_in_frame_[slot] == frame_) return cost_[slot];
  const Mixture& record = model_.mixtures[mixture];
  const float* x = features_ + stream * kStreamWidth;
  float costs[64];
  std::size_t kept = 0;
  for (std::uint32_t g = 0; g < record.count; ++g) {
    const ScoredGaussian& gaussian = model_.gaussians[record.first + g];
    const float* mean = &model_.means[gaussian.mean];
    const float* precision = &model_.half_precisions[gaussian.precision];
    float distance = gaussian.fixed_cost;
    for (std::size_t i = 0; i < kStreamWidth; ++i) {
      const float d = x[i] - mean[i];
      distance += d * d * precision[i];
    }
    // Records of more Gaussians than the buffer holds fold the rest in.
    if (kept == std::size(costs)) {
      costs[0] = combined_cost(costs, kept);
      kept = 1;
    }
    costs[kept++] = distance;
  }
  cost_[slot] = combined_cost(costs, kept);
  scored_in_frame_[slot] = frame_;
  return cost_[slot];
}

}  // namespace vrz::listen
