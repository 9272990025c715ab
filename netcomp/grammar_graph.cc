#include "netcomp/grammar_graph.h"

#include <algorithm>

#include "netcomp/grow_table.h"

namespace vrz::netcomp {

void GrammarState::clear_marks() {
  if (++walk_stamp == 0) {
    // The stamp wrapped: old marks could read as current ones.
    for (GrammarNode& entry : nodes) entry.mark = 0;
    walk_stamp = 1;
  }
}

void GrammarState::clear_copies() {
  if (++copy_stamp == 0) {
    for (GrammarNode& entry : nodes) entry.copy_mark = 0;
    copy_stamp = 1;
  }
}

const std::string& empty_name() {
  static const std::string empty;
  return empty;
}

std::int32_t add_node(GrammarState& graph, const std::string* name, std::int32_t next,
                      std::int32_t alt) {
  GrammarNode entry;
  entry.name = name;
  entry.next = next;
  entry.alt = alt;
  return append_entry(graph.nodes, kNodeTableStep, entry);
}

void continue_paths_at(GrammarState& graph, std::int32_t start, std::int32_t item) {
  // Depth first, as a recursion over next would go, without using the stack
  // of the process: each entry is the alternative still to look at in one
  // chain of alternatives.
  std::vector<std::int32_t> chains{start};
  while (!chains.empty()) {
    const std::int32_t current = chains.back();
    if (current == kNoNode) {
      chains.pop_back();
      continue;
    }
    chains.back() = graph.node(current).alt;
    if (graph.marked(current)) continue;
    graph.mark(current);
    if (graph.node(current).next == kNoNode) {
      graph.node(current).next = item;
    } else {
      chains.push_back(graph.node(current).next);
    }
  }
}

}  // namespace vrz::netcomp
