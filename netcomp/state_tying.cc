#include "netcomp/state_tying.h"

#include "language/model_files.h"

namespace vrz::netcomp {
namespace {

namespace files = language::model_files;

constexpr std::uint16_t kLeafRecordMask = 0x7FFF;
constexpr std::uint8_t kQuestionPhoneMask = 0x7F;

bool is_leaf(std::uint16_t value) { return (value & files::kTreeLeafBit) != 0; }

}  // namespace

StateTying::StateTying(const language::AcousticModel& model) : model_(model) {
  if (!model.context_free) return;
  const language::ModelTables& tables = model.tables;
  states_before_.reserve(std::size_t{tables.hmm_offsets.count} + 1);
  std::uint64_t states = 0;
  for (std::uint32_t h = 0; h < tables.hmm_offsets.count; ++h) {
    states_before_.push_back(states);
    // A record of value n has n - 1 emitting states.
    const std::uint16_t size = tables.hmms.at(tables.hmm_offsets.at(h));
    states += size == 0 ? 0 : size - 1u;
  }
  states_before_.push_back(states);
}

int StateTying::tie_state(std::int32_t phone, std::int32_t left, std::int32_t right, std::int32_t k,
                          std::int32_t stream, std::uint64_t& tied) const {
  if (phone < 0 || k < 0 || stream < 0 || model_.header.streams <= 0) return 1;
  return model_.context_free ? tie_in_sequence(phone, k, stream, tied)
                             : tie_in_tree(phone, left, right, k, stream, tied);
}

// Phone by phone and, within a phone, stream by stream: with a model per
// stream the HMM numbers run in that order; with one model per phone every
// stream repeats the phone's states.
int StateTying::tie_in_sequence(std::int32_t phone, std::int32_t k, std::int32_t stream,
                                std::uint64_t& tied) const {
  const auto streams = static_cast<std::uint64_t>(model_.header.streams);
  const std::size_t hmm_count = states_before_.size() - 1;
  if (model_.header.per_stream_models != 0) {
    const std::uint64_t hmm =
        static_cast<std::uint64_t>(phone) * streams + static_cast<std::uint64_t>(stream);
    if (hmm >= hmm_count) return 1;
    tied = states_before_[hmm] + static_cast<std::uint64_t>(k);
    return 0;
  }
  const auto hmm = static_cast<std::uint64_t>(phone);
  if (hmm >= hmm_count) return 1;
  const std::uint64_t own_states = states_before_[hmm + 1] - states_before_[hmm];
  tied = streams * states_before_[hmm] + static_cast<std::uint64_t>(stream) * own_states +
         static_cast<std::uint64_t>(k);
  return 0;
}

int StateTying::tie_in_tree(std::int32_t phone, std::int32_t left, std::int32_t right,
                            std::int32_t k, std::int32_t stream, std::uint64_t& tied) const {
  const language::ModelTables& tables = model_.tables;
  // The tree table is indexed by phone and stream whatever the model per stream.
  const std::uint64_t entry =
      static_cast<std::uint64_t>(stream) +
      static_cast<std::uint64_t>(phone) * static_cast<std::uint64_t>(model_.header.streams);
  if (!tables.tree_table.holds(entry)) return 1;
  const std::uint64_t group = tables.tree_table.at(entry);
  if (!tables.tree_table.holds(group)) return 1;
  if (static_cast<std::uint64_t>(k) >= tables.tree_table.at(group)) return 1;
  const std::uint64_t start = group + 1 + static_cast<std::uint64_t>(k);
  if (!tables.tree_table.holds(start)) return 1;
  std::uint64_t position = tables.tree_table.at(start);
  // Every step moves forward through the tree data, so the walk ends at its
  // end at the latest.
  while (true) {
    // Past the values the file holds every value reads as question 0, so no
    // leaf can follow.
    if (position >= tables.tree.values.size()) return 1;
    const std::uint16_t value = tables.tree.at(position);
    if (is_leaf(value)) {
      tied = value & kLeafRecordMask;
      return 0;
    }
    bool yes = false;
    if (!ask(value, left, right, yes)) return 1;
    ++position;
    if (!yes && !skip_subtree(position)) return 1;
  }
}

bool StateTying::ask(std::uint32_t question, std::int32_t left, std::int32_t right,
                     bool& yes) const {
  const language::ModelTables& tables = model_.tables;
  if (!tables.question_offsets.holds(question)) return false;
  const std::uint64_t offset = tables.question_offsets.at(question);
  if (!tables.questions.holds(offset)) return false;
  const std::uint64_t count = tables.questions.at(offset);
  if (!tables.questions.holds(offset + count)) return false;
  yes = false;
  for (std::uint64_t i = 1; i <= count; ++i) {
    const std::uint8_t entry = tables.questions.at(offset + i);
    const std::int32_t context = (entry & files::kQuestionRightContext) != 0 ? right : left;
    if (context == (entry & kQuestionPhoneMask)) yes = true;
  }
  return true;
}

bool StateTying::skip_subtree(std::uint64_t& position) const {
  const language::CountedTable<std::uint16_t>& tree = model_.tables.tree;
  // Subtrees still to pass: a question adds its two, a leaf closes one.
  std::uint64_t open = 1;
  while (open > 0) {
    if (position >= tree.values.size()) return false;
    open = is_leaf(tree.values[position]) ? open - 1 : open + 1;
    ++position;
  }
  return true;
}

}  // namespace vrz::netcomp
