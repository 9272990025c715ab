// The data of the expansion stage: its settings and the state network it
// builds from the word network (triphone table, model states, final states).
// The expansion's steps (variants, word models, states) fill it; the write
// stage reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/lexicon.h"
#include "netcomp/compile_error.h"
#include "netcomp/state_network.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// How words become phones. The pack's own lexicon forbids a variant
// maximum of 0 and the base pronunciation only. The defaults are the front
// end's.
struct ExpansionSettings {
  int variant_max = 1;  // pronunciation variants taken per word
  bool base_pronunciation_only = false;  // each word's base pronunciation, no dictionary entry
  SilenceWord silence = SilenceWord::kAdded;
  language::PronunciationSource source = language::PronunciationSource::kPackLexicon;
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
