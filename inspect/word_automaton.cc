/*
 * Turns the word graph into a deterministic automaton, treating each set of positions reachable by
 * the same words as one state. The constructor's steps must run in this order: build makes the
 * states, keep_useful prunes and renumbers them, and find_cycle and compute_lengths then read the
 * final numbering. State 0 is the start throughout, and an empty states_ means that no sentence
 * was found.
 */
#include "inspect/word_automaton.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears

WordAutomaton::WordAutomaton(WordGraph& graph, std::size_t state_limit) {
  build(graph, state_limit);
  keep_useful();
  find_cycle();
  compute_lengths();
}

void WordAutomaton::build(WordGraph& graph, std::size_t state_limit) {
  // sets[i] holds the positions behind states_[i], and ids finds a state's number from its set.
  // Since sets grows while the loop walks it, it doubles as the work queue.
  std::map<std::vector<std::uint32_t>, std::uint32_t> ids;
  std::vector<std::vector<std::uint32_t>> sets{{graph.start()}};
  ids[sets[0]] = 0;
  states_.emplace_back();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    std::map<WordId, std::vector<std::uint32_t>> targets;
    bool accepting = false;
    for (std::uint32_t position : sets[i]) {
      accepting = accepting || graph.can_end(position);
      for (const WordStep& step : graph.steps(position)) targets[step.word].push_back(step.state);
    }
    std::vector<Edge> edges;
    for (auto& [word, positions] : targets) {
      // Sorting and removing duplicates gives equal sets one form: 4, 2, 4 and 2, 4 both become 2,
      // 4 and share a state.
      std::sort(positions.begin(), positions.end());
      positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
      auto [entry, added] = ids.try_emplace(positions, static_cast<std::uint32_t>(sets.size()));
      if (added) {
        if (sets.size() >= state_limit) {
          complete_ = false;
          // Without this, a later edge to the same set would find a number whose state was never
          // made. The loop goes on, so edges to known states are still recorded.
          ids.erase(entry);
          continue;
        }
        sets.push_back(positions);
        states_.emplace_back();
      }
      edges.push_back({word, entry->second});
    }
    // The map ordered the edges by word id, but states promise them in text order.
    std::sort(edges.begin(), edges.end(), [&](const Edge& a, const Edge& b) {
      return graph.text(a.word) < graph.text(b.word);
    });
    states_[i].edges = std::move(edges);
    states_[i].accepting = accepting;
  }
}

// Drops the states from which no sentence ends, renumbering the rest in order.
void WordAutomaton::keep_useful() {
  // Reversed edges, so that usefulness can spread backwards from the accepting states.
  std::vector<std::vector<std::uint32_t>> before(states_.size());
  for (std::uint32_t s = 0; s < states_.size(); ++s) {
    for (const Edge& edge : states_[s].edges) before[edge.target].push_back(s);
  }
  std::vector<bool> useful(states_.size(), false);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t s = 0; s < states_.size(); ++s) {
    if (states_[s].accepting) { useful[s] = true; queue.push_back(s); }
  }
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t b : before[s]) {
      if (!useful[b]) { useful[b] = true; queue.push_back(b); }
    }
  }
  // When the start is useful it is also the first state kept, and so remains number 0.
  if (!useful[0]) {
    states_.clear();
    return;
  }
  std::vector<std::uint32_t> renumbered(states_.size(), 0);
  std::vector<State> kept;
  for (std::uint32_t s = 0; s < states_.size(); ++s) {
    if (!useful[s]) continue;
    renumbered[s] = static_cast<std::uint32_t>(kept.size());
    kept.push_back(std::move(states_[s]));
  }
  for (State& state : kept) {
    std::vector<Edge> edges;
    for (const Edge& edge : state.edges) {
      if (useful[edge.target]) edges.push_back({edge.word, renumbered[edge.target]});
    }
    state.edges = std::move(edges);
  }
  states_ = std::move(kept);
}

void WordAutomaton::find_cycle() {
  // Iterative depth-first search: 0 new, 1 on the path, 2 done.
  std::vector<int> mark(states_.size(), 0);
  for (std::uint32_t root = 0; root < states_.size() && !has_cycle_; ++root) {
    if (mark[root] != 0) continue;
    std::vector<std::pair<std::uint32_t, std::size_t>> path{{root, 0}};
    mark[root] = 1;
    while (!path.empty() && !has_cycle_) {
      // These refer into path, so next is advanced before push_back can move the entries, and
      // neither is used afterwards.
      auto& [s, next] = path.back();
      if (next == states_[s].edges.size()) {
        mark[s] = 2;
        path.pop_back();
        continue;
      }
      const std::uint32_t t = states_[s].edges[next++].target;
      // An edge back onto the current path closes a cycle. As dead ends are already gone, every
      // cycle can still reach an accepting state and so yields endless sentences.
      if (mark[t] == 1) has_cycle_ = true;
      if (mark[t] == 0) {
        mark[t] = 1;
        path.push_back({t, 0});
      }
    }
  }
}

void WordAutomaton::compute_lengths() {
  lengths_.assign(states_.size(), 0);
  for (std::size_t s = 0; s < states_.size(); ++s) lengths_[s] = states_[s].accepting ? 1 : 0;
  // Each round lengthens the known paths by a word; bits beyond 63 fall off,
  // so the rounds end even when a word sequence can repeat.
  for (bool changed = true; changed;) {
    changed = false;
    // States are numbered as they were discovered, so going backwards often meets a target before
    // the states leading to it and saves rounds.
    for (std::size_t s = states_.size(); s-- > 0;) {
      std::uint64_t lengths = states_[s].accepting ? 1 : 0;
      // Shifting adds the edge's word to each length. An accepting state with one edge to a state
      // of mask 101 gets 1011: zero, one or three more words.
      for (const Edge& edge : states_[s].edges) lengths |= lengths_[edge.target] << 1;
      if (lengths != lengths_[s]) {
        lengths_[s] = lengths;
        changed = true;
      }
    }
  }
}

std::uint64_t WordAutomaton::count() const {
  constexpr std::uint64_t kMany = std::numeric_limits<std::uint64_t>::max();
  if (states_.empty()) return 0;
  // The walk below needs this exit: in a cycle, a target's total would be read before it was set.
  if (has_cycle_) return kMany;
  // Sentences from each state, in an order where targets come first.
  std::vector<std::uint64_t> from(states_.size(), 0);
  std::vector<int> mark(states_.size(), 0);
  std::vector<std::pair<std::uint32_t, std::size_t>> path{{0, 0}};
  mark[0] = 1;
  while (!path.empty()) {
    auto& [s, next] = path.back();
    if (next < states_[s].edges.size()) {
      const std::uint32_t t = states_[s].edges[next++].target;
      if (mark[t] == 0) {
        mark[t] = 1;
        path.push_back({t, 0});
      }
      continue;
    }
    std::uint64_t total = states_[s].accepting ? 1 : 0;
    for (const Edge& edge : states_[s].edges) {
      const std::uint64_t add = from[edge.target];
      // Comparing with the room left avoids overflow, so the total stops at kMany instead of
      // wrapping.
      total = add > kMany - total ? kMany : total + add;
    }
    from[s] = total;
    path.pop_back();
  }
  return from[0];
}

}  // namespace vrz::inspect
