// The data of the expansion stage: its settings and the state network it
// builds from the word network (triphone table, model states, final states).
// The expansion's steps (variants, word models, states) fill it; the write
// stage reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "netcomp/compile_error.h"
#include "netcomp/state_network.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// Mode-flag bit that forbids a variant maximum of 0 and a non-zero selection switch.
inline constexpr int kModeStrictPronunciation = 2;

struct ExpansionSettings {
  int variant_max = 1;  // pronunciation variants taken per word
  int selection = 0;    // non-zero: each word's base pronunciation
  SilenceWord silence = SilenceWord::kLeftOut;
  int mode_flags = 0;
};

struct ExpansionState {
  ExpansionSettings settings;
  std::int32_t grammar_word_count = 0;  // word-table size when the parse finished
  std::int32_t variant_counter = 0;     // variants of the current word taken so far
  TriphoneTable triphones;
  std::vector<NetState> states;
  std::vector<std::int32_t> final_states;  // states after which the sentence may end
  std::size_t successor_entries = 0;       // over all states, against the limit
  StepFailure failure;                     // the error that ended a step

  // Empties every table and forgets the last failure.
  void clear_tables();
};

}  // namespace vrz::netcomp
