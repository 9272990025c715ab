// The state network seen word by word, as the recognizer walks it: from the
// start record through successor states, hearing a word whenever it passes a
// state that ends one (silence ends no word), and able to stop after a state
// of the final record. Words are told apart by their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "proof/network_file.h"

namespace vrz::proof {

using WordId = std::uint32_t;

// One word heard from a walk position: the word and the state that ended it.
struct WordStep {
  WordId word;
  std::uint32_t state;
};

class WordGraph {
 public:
  // words: the word file; a word position beyond it reads as "#position".
  WordGraph(const NetworkFile& network, const std::vector<std::string>& words);

  std::size_t state_count() const { return successors_.size() - 1; }
  // Walk positions are the states and, after them, the start before any state.
  std::uint32_t start() const { return static_cast<std::uint32_t>(state_count()); }
  // The entry states for the start, a state's successors otherwise.
  const std::vector<std::uint32_t>& next_states(std::uint32_t position) const {
    return successors_[position];
  }
  const std::vector<std::uint32_t>& previous_states(std::uint32_t state) const {
    return predecessors_[state];
  }
  bool is_final(std::uint32_t position) const { return final_[position]; }

  // The word a state makes the recognizer hear; nothing for silence and for
  // states inside a word.
  std::optional<WordId> heard(std::uint32_t state) const { return heard_[state]; }
  const std::string& text(WordId word) const { return texts_[word]; }
  std::size_t word_count() const { return texts_.size(); }
  std::optional<WordId> find_word(const std::string& text) const;
  // The word at a position of the word file (silence included).
  std::optional<WordId> word_at(std::size_t word_position) const;

  // Every word that can be heard next from a position, with the state that
  // ends it; sorted by word text, then state. Computed once per position.
  const std::vector<WordStep>& steps(std::uint32_t position);
  // True when the sentence may end at this position without another word.
  bool can_end(std::uint32_t position) const { return can_end_[position]; }

 private:
  void find_silent_endings();

  std::vector<std::vector<std::uint32_t>> successors_;    // index state_count() is the start
  std::vector<std::vector<std::uint32_t>> predecessors_;  // states only
  std::vector<bool> final_;
  std::vector<std::optional<WordId>> heard_;
  std::vector<std::string> texts_;
  std::map<std::string, WordId> ids_;
  std::vector<std::optional<WordId>> position_words_;
  std::vector<std::optional<std::vector<WordStep>>> steps_;
  std::vector<bool> can_end_;
  std::vector<std::uint32_t> visit_mark_;
  std::uint32_t visit_round_ = 0;
};

}  // namespace vrz::proof
