/*
 * Empties the expansion's tables, counters and last failure, while settings keeps its values.
 */
#include "netcomp/expansion_state.h"

namespace vrz::netcomp {

void ExpansionState::clear_tables() {
  grammar_word_count = 0;
  variant_counter = 0;
  triphones.clear();
  states = {};
  final_states = {};
  successor_entries = 0;
  failure = StepFailure{};
}

}  // namespace vrz::netcomp
