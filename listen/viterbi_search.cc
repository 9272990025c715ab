/*
 * Searches a network of HMMs for the word sequence whose path costs least over the frames. For
 * each frame, paths enter or move on from now_ into next_ through relax, which keeps the cheapest
 * path into each HMM state; then the frame's emission costs are added, paths beyond the beam are
 * dropped and the two sets are swapped. Paths do not carry their words: each holds an index into
 * the shared history_, a list of back links that finish walks from the best final state.
 */
#include "listen/viterbi_search.h"

#include <algorithm>
#include <array>

#include "listen/frame_scorer.h"

namespace vrz::listen {
namespace {

constexpr std::int32_t kNoHistory = -1;

// The paths that sit in one network state's HMM.
struct Token {
  std::array<float, kEmittingStates> cost{kImpossible, kImpossible, kImpossible};
  std::array<std::int32_t, kEmittingStates> history{kNoHistory, kNoHistory, kNoHistory};
};

// A word some path has heard, and what that path heard before it.
struct HistoryEntry {
  std::uint16_t word;
  std::int32_t previous;
};

class Search {
 public:
  Search(const ListeningModel& model, const SearchOptions& options)
      : model_(model), options_(options), scorer_(model), now_(model.nodes.size()),
        next_(model.nodes.size()), round_of_(model.nodes.size(), 0) {}

  SearchResult run(const std::vector<float>& features, std::size_t frames);

 private:
  void enter_sentence();
  void advance();
  void pass_on(std::uint32_t node, float exit_cost, std::int32_t history);
  void relax(std::uint32_t node, std::size_t state, float cost, std::int32_t history);
  void score_and_prune(const float* frame);
  std::int32_t after_exit(const NetworkNode& node, std::int32_t history);
  SearchResult finish() const;
  static float best_exit(const Token& token, const HmmShape& hmm, std::size_t* from);

  const ListeningModel& model_;
  SearchOptions options_;
  FrameScorer scorer_;
  // One token for each network node. Only those named in the matching active list are current; the
  // others hold leftovers of earlier frames and must not be read.
  std::vector<Token> now_, next_;
  std::vector<std::uint32_t> active_, next_active_;
  std::vector<std::uint32_t> round_of_;  // the round a state joined next_active_
  // Raised before the first frame is handled, so the zeros round_of_ starts with match no round.
  std::uint32_t round_ = 0;
  std::vector<HistoryEntry> history_;
};

SearchResult Search::run(const std::vector<float>& features, std::size_t frames) {
  for (std::size_t t = 0; t < frames; ++t) {
    // Checked once a frame; a search that runs out of time returns only the flag, not the words
    // heard so far.
    if (std::chrono::steady_clock::now() > options_.deadline) {
      SearchResult stopped;
      stopped.out_of_time = true;
      return stopped;
    }
    ++round_;
    next_active_.clear();
    if (t == 0) {
      enter_sentence();
    } else {
      advance();
    }
    score_and_prune(features.data() + t * kStreams * kStreamWidth);
    std::swap(now_, next_);
    std::swap(active_, next_active_);
  }
  return finish();
}

void Search::enter_sentence() {
  for (std::uint32_t node : model_.entry_nodes) {
    const HmmShape& hmm = model_.hmms[model_.nodes[node].hmm];
    for (std::size_t j = 0; j < kEmittingStates; ++j) relax(node, j, hmm.entry[j], kNoHistory);
  }
}

// Moves every kept path on by one frame: inside its HMM, and out of it into
// the HMMs of the state's successors.
void Search::advance() {
  // Reads only now_ and writes only next_, so no path can move twice in one frame.
  for (std::uint32_t node : active_) {
    const Token& token = now_[node];
    const HmmShape& hmm = model_.hmms[model_.nodes[node].hmm];
    for (std::size_t i = 0; i < kEmittingStates; ++i) {
      if (token.cost[i] == kImpossible) continue;
      for (std::size_t j = 0; j < kEmittingStates; ++j) {
        relax(node, j, token.cost[i] + hmm.transition[i][j], token.history[i]);
      }
    }
    std::size_t from = 0;
    const float exit_cost = best_exit(token, hmm, &from);
    if (exit_cost != kImpossible) pass_on(node, exit_cost, token.history[from]);
  }
}

void Search::pass_on(std::uint32_t node, float exit_cost, std::int32_t history) {
  const NetworkNode& left = model_.nodes[node];
  // Called once for all successors, so they share a single history entry for the word that ended.
  const std::int32_t heard = after_exit(left, history);
  for (std::uint32_t k = 0; k < left.successor_count; ++k) {
    const std::uint32_t successor = model_.successors[left.first_successor + k];
    const HmmShape& hmm = model_.hmms[model_.nodes[successor].hmm];
    for (std::size_t j = 0; j < kEmittingStates; ++j) relax(successor, j, exit_cost + hmm.entry[j], heard);
  }
}

std::int32_t Search::after_exit(const NetworkNode& node, std::int32_t history) {
  if (!node.ends_word) return history;
  // Entries are linked by index because the vector may move as it grows. Word 7 and then word 3
  // are stored as {7, -1} at 0 and {3, 0} at 1, and the path holds 1.
  history_.push_back({node.word, history});
  return static_cast<std::int32_t>(history_.size() - 1);
}

void Search::relax(std::uint32_t node, std::size_t state, float cost, std::int32_t history) {
  // Written as a negation so that a NaN cost is turned away too.
  if (!(cost < kImpossible)) return;
  // The first path to reach a node in this round clears its old token and lists it, so the list
  // holds no node twice.
  if (round_of_[node] != round_) {
    round_of_[node] = round_;
    next_[node] = Token{};
    next_active_.push_back(node);
  }
  Token& token = next_[node];
  // On equal costs the path that came first stays.
  if (cost < token.cost[state]) {
    token.cost[state] = cost;
    token.history[state] = history;
  }
}

// Adds the frame's emission costs and drops what lies beyond the beam.
void Search::score_and_prune(const float* frame) {
  scorer_.start_frame(frame);
  float best = kImpossible;
  for (std::uint32_t node : next_active_) {
    Token& token = next_[node];
    for (std::size_t j = 0; j < kEmittingStates; ++j) {
      if (token.cost[j] == kImpossible) continue;
      token.cost[j] += scorer_.state_cost(model_.nodes[node], j);
      best = std::min(best, token.cost[j]);
    }
  }
  // The limit needs the best cost of the whole frame, hence the second pass. With a best of 120
  // and a beam of 50, states above 170 become impossible, and a node leaves the list only when
  // none of its states is left.
  const float limit = best + options_.beam;
  std::erase_if(next_active_, [&](std::uint32_t node) {
    Token& token = next_[node];
    bool kept = false;
    for (float& cost : token.cost) {
      if (cost > limit) cost = kImpossible;
      kept = kept || cost != kImpossible;
    }
    return !kept;
  });
}

// The last column of transition is the way out of the HMM. If no state can leave, the result is
// kImpossible and from is left as it was.
float Search::best_exit(const Token& token, const HmmShape& hmm, std::size_t* from) {
  float best = kImpossible;
  for (std::size_t i = 0; i < kEmittingStates; ++i) {
    const float cost = token.cost[i] + hmm.transition[i][kEmittingStates];
    if (cost < best) {
      best = cost;
      *from = i;
    }
  }
  return best;
}

SearchResult Search::finish() const {
  SearchResult result;
  std::int32_t history = kNoHistory;
  std::int32_t last_word = -1;  // the word the final state itself ends, if any
  for (std::uint32_t node : active_) {
    if (!model_.is_final[node]) continue;
    std::size_t from = 0;
    const float cost = best_exit(now_[node], model_.hmms[model_.nodes[node].hmm], &from);
    if (cost < result.cost) {
      result.cost = cost;
      result.sentence_ended = true;
      history = now_[node].history[from];
      // Words enter history_ only when a path moves on to successors, which does not happen after
      // the last frame, so the final node's own word is kept apart and appended at the end.
      last_word = model_.nodes[node].ends_word ? model_.nodes[node].word : -1;
    }
  }
  // The links run from the last word back: starting at entry 1 of {7, -1}, {3, 0} gives 3, 7,
  // which is then reversed to 7, 3.
  for (std::int32_t h = history; h != kNoHistory; h = history_[h].previous) {
    result.words.push_back(history_[h].word);
  }
  std::reverse(result.words.begin(), result.words.end());
  if (last_word >= 0) result.words.push_back(static_cast<std::uint16_t>(last_word));
  return result;
}

}  // namespace

SearchResult viterbi_search(const ListeningModel& model, const std::vector<float>& features,
                            std::size_t frames, const SearchOptions& options) {
  if (frames == 0 || model.nodes.empty()) return SearchResult{};
  return Search(model, options).run(features, frames);
}

}  // namespace vrz::listen
