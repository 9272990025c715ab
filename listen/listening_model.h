// The part of a compiled package that the listener scores with: the state
// network, each state's HMM and per-stream mixtures, and the Gaussians they
// hold, decoded once into floating point with the numeric conventions of an
// imported model. Costs are negative natural logarithms (nats).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vrz::listen {

inline constexpr float kImpossible = std::numeric_limits<float>::infinity();
// What an imported model looks like: three streams of 13 components and HMMs
// of three emitting states.
inline constexpr std::size_t kStreams = 3;
inline constexpr std::size_t kStreamWidth = 13;
inline constexpr std::size_t kEmittingStates = 3;

// A unit's HMM: the cost of entering each emitting state, and of going from
// each emitting state to each emitting state and to the exit (last column).
struct HmmShape {
  std::array<float, kEmittingStates> entry{};
  std::array<std::array<float, kEmittingStates + 1>, kEmittingStates> transition{};
};

// One Gaussian of a mixture: its weight's cost plus its variance constant,
// and where its mean and its halved precisions (1 / 2σ²) start.
struct ScoredGaussian {
  float fixed_cost = 0;
  std::uint32_t mean = 0;       // offset into ListeningModel::means
  std::uint32_t precision = 0;  // offset into ListeningModel::half_precisions
};

struct Mixture {
  std::uint32_t first = 0;  // into ListeningModel::gaussians
  std::uint32_t count = 0;
};

struct NetworkNode {
  std::uint32_t hmm = 0;
  // The mixture of each emitting state in each stream.
  std::array<std::array<std::uint32_t, kEmittingStates>, kStreams> mixtures{};
  std::uint32_t first_successor = 0;  // into ListeningModel::successors
  std::uint32_t successor_count = 0;
  bool ends_word = false;  // a word the recognizer reports ends here
  std::uint16_t word = 0;  // that word's position in the word file
};

struct ListeningModel {
  std::vector<NetworkNode> nodes;
  std::vector<std::uint32_t> successors;
  std::vector<std::uint32_t> entry_nodes;
  std::vector<bool> is_final;
  std::vector<HmmShape> hmms;
  std::vector<Mixture> mixtures;
  std::vector<ScoredGaussian> gaussians;
  std::vector<float> means;            // vectors of kStreamWidth
  std::vector<float> half_precisions;  // vectors of kStreamWidth
};

}  // namespace vrz::listen
