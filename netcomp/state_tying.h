// State tying: the mixture record (tied state) that serves one emitting
// state of a triphone in one stream. With decision trees it is the leaf the
// triphone's contexts lead to; without them the emitting states of all
// phones are numbered one after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "language/model_loader.h"

namespace vrz::netcomp {

class StateTying {
 public:
  explicit StateTying(const language::AcousticModel& model);

  // Sets tied to the tied state of emitting state k (from 0) of the phone in
  // the stream and returns 0; returns 1 when the model has no tree for it, or
  // the tree data, a question or the state numbering does not hold it.
  int tie_state(std::int32_t phone, std::int32_t left, std::int32_t right, std::int32_t k,
                std::int32_t stream, std::uint64_t& tied) const;

 private:
  int tie_in_tree(std::int32_t phone, std::int32_t left, std::int32_t right, std::int32_t k,
                  std::int32_t stream, std::uint64_t& tied) const;
  int tie_in_sequence(std::int32_t phone, std::int32_t k, std::int32_t stream,
                      std::uint64_t& tied) const;
  // Sets yes to the answer of the question for the contexts; false when the
  // question lies outside the question data.
  bool ask(std::uint32_t question, std::int32_t left, std::int32_t right, bool& yes) const;
  // Position right after the subtree that starts at position; false when the
  // subtree runs past the tree data.
  bool skip_subtree(std::uint64_t& position) const;

  const language::AcousticModel& model_;
  // Without trees: emitting states of the HMMs before each HMM number.
  std::vector<std::uint64_t> states_before_;
};

}  // namespace vrz::netcomp
