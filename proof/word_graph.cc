/*
 * Turns a network of numbered states into a graph that can be walked word by word. The constructor
 * copies the edges in both directions, gives each distinct text one id and notes which word each
 * state hears. It calls find_silent_endings last, because that search needs the finished edges,
 * heard words and final marks. After construction only steps changes the object: it fills a cache
 * and its search marks as positions are asked for, which is why it is not const.
 */
#include "proof/word_graph.h"

#include <algorithm>
#include <deque>

#include "proof/package_format.h"

namespace vrz::proof {

WordGraph::WordGraph(const NetworkFile& network, const std::vector<std::string>& words) {
  const std::size_t states = network.states.size();
  // The extra slot is the start: with 3 states, index 3 holds the entry states as its successors.
  // predecessors_ and heard_ have no such slot, so previous_states and heard must not be given
  // start().
  successors_.resize(states + 1);
  predecessors_.resize(states);
  final_.assign(states + 1, false);
  heard_.resize(states);
  steps_.resize(states + 1);

  // The longer of the two counts wins: with 2 words and a word_count of 4, positions 2 and 3 get
  // the texts "#2" and "#3".
  const std::size_t positions = std::max<std::size_t>(words.size(), network.word_count);
  for (std::size_t p = 0; p < positions; ++p) {
    const std::string text = p < words.size() ? words[p] : "#" + std::to_string(p);
    // A text that occurs at two positions keeps the id of its first, and texts_ grows only for a
    // new one, so texts_[id] stays in step with ids_.
    auto [entry, added] = ids_.try_emplace(text, static_cast<WordId>(texts_.size()));
    if (added) texts_.push_back(text);
    position_words_.push_back(entry->second);
  }
  for (std::size_t s = 0; s < states; ++s) {
    const NetworkState& state = network.states[s];
    for (std::uint16_t next : state.successors) {
      successors_[s].push_back(next);
      // The state numbers of the network serve as indices without a check here, so they must be
      // below the state count.
      predecessors_[next].push_back(static_cast<std::uint32_t>(s));
    }
    if (state.word && *state.word < position_words_.size()) {
      const WordId word = *position_words_[*state.word];
      // A silence state keeps an empty heard_, so walks pass through it just as through a state
      // inside a word.
      if (texts_[word] != kSilenceWord) heard_[s] = word;
    }
  }
  for (std::uint16_t entry : network.entry_states) successors_[states].push_back(entry);
  for (std::uint16_t state : network.final_states) final_[state] = true;
  find_silent_endings();
}

std::optional<WordId> WordGraph::find_word(const std::string& text) const {
  auto found = ids_.find(text);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

std::optional<WordId> WordGraph::word_at(std::size_t word_position) const {
  if (word_position >= position_words_.size()) return std::nullopt;
  return position_words_[word_position];
}

// A position can end the sentence when it is final itself, or when a path of
// states that hear nothing leads from it to a final state.
void WordGraph::find_silent_endings() {
  const std::size_t states = state_count();
  std::vector<bool> silent_to_end(states, false);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t s = 0; s < states; ++s) {
    // A final state that hears a word is no starting point: entering it would add a word to the
    // sentence.
    if (final_[s] && !heard_[s]) {
      silent_to_end[s] = true;
      queue.push_back(s);
    }
  }
  // Walks backwards from the silent final states. The mark is set before a state is queued, so
  // each enters the queue at most once and loops in the network end.
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t before : predecessors_[s]) {
      if (!silent_to_end[before] && !heard_[before]) {
        silent_to_end[before] = true;
        queue.push_back(before);
      }
    }
  }
  can_end_.assign(states + 1, false);
  for (std::uint32_t p = 0; p <= states; ++p) {
    // A position's own word was heard on reaching it, so only what follows must be silent. If A
    // hears a word and leads to a silent final B, A can end although silent_to_end[A] is false.
    bool ends = final_[p];
    for (std::uint32_t next : successors_[p]) ends = ends || silent_to_end[next];
    can_end_[p] = ends;
  }
}

// Searches breadth first through states that hear nothing and goes no further along a path once a
// state hears a word. The position itself is not marked at the outset, so a loop back to it can
// yield its own word as a step.
const std::vector<WordStep>& WordGraph::steps(std::uint32_t position) {
  std::optional<std::vector<WordStep>>& cached = steps_[position];
  if (cached) return *cached;
  std::vector<WordStep> found;
  // One mark array for every search: a new round number clears it.
  if (visit_mark_.empty()) visit_mark_.assign(state_count(), 0);
  // Incremented before use, so the first round is 1 and the initial marks of 0 count as unvisited.
  const std::uint32_t round = ++visit_round_;
  std::deque<std::uint32_t> queue;
  const auto visit = [&](std::uint32_t s) {
    if (visit_mark_[s] == round) return;
    visit_mark_[s] = round;
    if (heard_[s]) {
      found.push_back({*heard_[s], s});
    } else {
      queue.push_back(s);
    }
  };
  for (std::uint32_t next : successors_[position]) visit(next);
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t next : successors_[s]) visit(next);
  }
  // Sorting by text makes the order independent of how ids were given out; the state decides
  // between steps with the same word.
  std::sort(found.begin(), found.end(), [this](const WordStep& a, const WordStep& b) {
    if (a.word != b.word) return texts_[a.word] < texts_[b.word];
    return a.state < b.state;
  });
  cached = std::move(found);
  // The reference stays good for the life of the graph: steps_ is sized once in the constructor
  // and a filled slot is not written again.
  return *cached;
}

}  // namespace vrz::proof
