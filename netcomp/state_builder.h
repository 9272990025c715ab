// The state network: every arc of the word network becomes a chain of model
// states, one per phone of its word, created last phone first; the state of
// the last phone leads to the entry states of the place the arc reaches.
// With silence, every place also gets a self-looping silence state.
#pragma once

#include <cstdint>
#include <vector>

#include "netcomp/word_models.h"

namespace vrz::netcomp {

class NetCompiler;

// Builds the states reachable from the sentence node at position (from 0),
// after clearing every sentence node's mark. The places that follow a
// sentence node are built before its own arcs; the walk keeps its own
// stack, so a deep network cannot exhaust the program's.
void build_states(NetCompiler& engine, const std::vector<WordModel>& models, std::int32_t position);

}  // namespace vrz::netcomp
