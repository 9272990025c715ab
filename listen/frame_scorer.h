// Scores one frame of features against the model's mixtures: the cost of an
// emitting state is the sum over the streams of its mixture's cost on that
// stream's features. A mixture is scored at most once a frame, and only
// when a state the search keeps asks for it.
#pragma once

#include <cstdint>
#include <vector>

#include "listen/listening_model.h"

namespace vrz::listen {

class FrameScorer {
 public:
  explicit FrameScorer(const ListeningModel& model);

  // features: kStreams x kStreamWidth values, alive until the next call.
  void start_frame(const float* features);
  float state_cost(const NetworkNode& node, std::size_t emitting_state);

 private:
  float mixture_cost(std::size_t stream, std::uint32_t mixture);

  const ListeningModel& model_;
  const float* features_ = nullptr;
  std::uint32_t frame_ = 0;
  std::vector<std::uint32_t> scored_in_frame_;  // per stream and mixture: frame + 1
  std::vector<float> cost_;
};

// -ln Σ e^(-cost): how a mixture adds up the costs of its Gaussians.
float combined_cost(const float* costs, std::size_t count);

}  // namespace vrz::listen
