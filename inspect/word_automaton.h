// The network's sentences as a deterministic automaton over words: each state
// stands for the set of network positions that one heard word sequence can
// lead to. Only states from which a sentence can still end are kept, so every
// path of the automaton is the start of some accepted sentence. Listing,
// counting and drawing all work on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "proof/word_graph.h"

namespace vrz::inspect {

class WordAutomaton {
 public:
  struct Edge {
    proof::WordId word;
    std::uint32_t target;
  };
  struct State {
    std::vector<Edge> edges;  // sorted by word text
    bool accepting = false;
  };

  // Builds at most state_limit states; beyond it the automaton is incomplete.
  WordAutomaton(proof::WordGraph& graph, std::size_t state_limit);

  bool complete() const { return complete_; }
  bool empty() const { return states_.empty(); }  // the network accepts nothing
  const std::vector<State>& states() const { return states_; }
  std::uint32_t start() const { return 0; }
  // Infinitely many sentences: a word sequence can repeat.
  bool has_cycle() const { return has_cycle_; }

  // The number of sentences, when finite; the largest 64-bit value stands for
  // that many or more.
  std::uint64_t count() const;

  // For each state, bit n set when a sentence can end after exactly n more
  // words (n < 64).
  const std::vector<std::uint64_t>& remaining_lengths() const { return lengths_; }

 private:
  void build(proof::WordGraph& graph, std::size_t state_limit);
  void keep_useful();
  void find_cycle();
  void compute_lengths();

  std::vector<State> states_;
  bool complete_ = true;
  bool has_cycle_ = false;
  std::vector<std::uint64_t> lengths_;
};

}  // namespace vrz::inspect
