// The state network: every arc of the word network becomes a chain of model
// states, one per phone of its word, created last phone first; the state of
// the last phone leads to the entry states of the place the arc reaches.
// With silence, every place also gets a self-looping silence state.
#pragma once

#include <cstdint>
#include <vector>

#include "netcomp/expansion_state.h"
#include "language/language_files.h"
#include "netcomp/word_models.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// Builds the states reachable from the first sentence node into expansion,
// after clearing every sentence node's mark, and fills the sentence nodes'
// entry states. The places that follow a sentence node are built before its
// own arcs; the walk keeps its own stack, so a deep network cannot exhaust
// the program's. The language gives the boundary phone and whether the
// model is context-free.
void build_states(const language::LanguageData& language, WordNetwork& network, ExpansionState& expansion,
                  const std::vector<WordModel>& models);

}  // namespace vrz::netcomp
