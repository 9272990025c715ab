// The time-synchronous Viterbi beam search over the package's state network.
// Every network state is its unit's HMM of three emitting states; leaving a
// state's HMM enters the HMMs of its successors; a state that ends a word
// adds the word to the path's history as the path leaves it; a sentence
// ends when the last frame leaves a state of the final record. Paths whose
// cost is more than the beam above the frame's best are dropped. Ties keep
// the state met first, so the result is the same on every run.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "listen/listening_model.h"

namespace vrz::listen {

struct SearchOptions {
  float beam = 200.0f;  // nats above the frame's best path that a path may lie
  // A caller that must answer in time (the studio) stops the search at the
  // first frame after this moment; the result then says so and holds nothing.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct SearchResult {
  bool sentence_ended = false;       // some path left a final state at the last frame
  std::vector<std::uint16_t> words;  // word positions, silence left out
  float cost = kImpossible;          // of the best sentence, in nats
  bool out_of_time = false;  // stopped at the deadline
};

// frames x (kStreams x kStreamWidth) feature values, row-major.
SearchResult viterbi_search(const ListeningModel& model, const std::vector<float>& features,
                            std::size_t frames, const SearchOptions& options);

}  // namespace vrz::listen
