/*
 * Turns a loaded package into DOT text for one of three pictures. write_dot first checks the files
 * that the chosen drawing function dereferences, so those functions do no checking of their own
 * and must be reached through it. The word view merges equivalent automaton states and bundles
 * parallel edges, the command view grows one prefix tree over all command slots, and the state
 * view draws the stored network state by state. Words from the package pass through escaped()
 * before they enter a label.
 */
#include "inspect/dot_writer.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "proof/expected_language.h"
#include "inspect/network_check.h"
#include "inspect/word_automaton.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

constexpr std::size_t kWordsPerLabel = 8;

// A bare quote would end the DOT string and a bare backslash would start an escape, so a"b becomes
// a\"b. Line breaks for Graphviz must be added after this step, or their own backslash would be
// doubled.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Shows up to eight words, one per line. With ten words the label holds the first eight and "...
// (10 words)", which is the total and not the number left out; exactly eight words get no such
// line.
std::string word_group_label(const std::vector<std::string>& words) {
  std::string label;
  for (std::size_t i = 0; i < words.size() && i < kWordsPerLabel; ++i) {
    label += (i ? "\\n" : "") + escaped(words[i]);
  }
  if (words.size() > kWordsPerLabel) {
    label += "\\n... (" + std::to_string(words.size()) + " words)";
  }
  return label;
}

// Merges automaton states that accept the same rest of a sentence, so that
// the picture shows each place of the grammar once.
std::vector<std::size_t> merge_equivalent(const WordAutomaton& automaton) {
  const auto& states = automaton.states();
  std::vector<std::size_t> group(states.size());
  // Starts from two groups, accepting and not, and splits them round by round until states in a
  // group have the same words leading to the same groups. Two accepting states without edges, for
  // example, stay together throughout. Edges are compared in stored order, so the same edges
  // listed differently would keep two states apart.
  for (std::size_t s = 0; s < states.size(); ++s) group[s] = states[s].accepting ? 1 : 0;
  for (std::size_t groups = 0;;) {
    std::map<std::pair<std::size_t, std::vector<std::pair<WordId, std::size_t>>>, std::size_t> ids;
    std::vector<std::size_t> next(states.size());
    for (std::size_t s = 0; s < states.size(); ++s) {
      std::vector<std::pair<WordId, std::size_t>> signature;
      for (const auto& edge : states[s].edges) signature.emplace_back(edge.word, group[edge.target]);
      // The signature includes the old group, so a round can split groups but not join them.
      // ids.size() is read before the insertion, which gives a new signature the next free number
      // from 0 and leaves a known one its old number.
      next[s] = ids.try_emplace({group[s], signature}, ids.size()).first->second;
    }
    group = std::move(next);
    // An unchanged group count means that the last round split nothing, so the grouping is final.
    // The count cannot exceed the number of states, which bounds the loop.
    if (ids.size() == groups) return group;
    groups = ids.size();
  }
}

std::string word_network_dot(const Package& package) {
  WordGraph graph(package.network->value(), *package.words);
  WordAutomaton automaton(graph, 200000);
  std::ostringstream out;
  out << "digraph words {\n  rankdir=LR;\n  node [shape=circle, label=\"\", width=0.25];\n";
  out << "  start [shape=point];\n";
  // An empty automaton still yields a complete graph with just the start point; start() is not
  // asked for.
  if (automaton.empty()) return out.str() + "}\n";
  const std::vector<std::size_t> group = merge_equivalent(automaton);
  std::map<std::size_t, bool> accepting;
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> edges;
  for (std::size_t s = 0; s < automaton.states().size(); ++s) {
    const auto& state = automaton.states()[s];
    // States of one group agree on accepting, since grouping began with that split, so overwriting
    // the entry is harmless.
    accepting[group[s]] = state.accepting;
    for (const auto& edge : state.edges) {
      auto& words = edges[{group[s], group[edge.target]}];
      const std::string& text = graph.text(edge.word);
      // Merged states bring the same word to the same pair of nodes again. Comparing texts and not
      // word numbers also shows two numbers with one spelling once.
      if (std::find(words.begin(), words.end(), text) == words.end()) words.push_back(text);
    }
  }
  for (const auto& [node, ends] : accepting) {
    out << "  n" << node << (ends ? " [shape=doublecircle]" : "") << ";\n";
  }
  out << "  start -> n" << group[automaton.start()] << ";\n";
  for (const auto& [ends, words] : edges) {
    out << "  n" << ends.first << " -> n" << ends.second << " [label=\"" << word_group_label(words)
        << "\"];\n";
  }
  return out.str() + "}\n";
}

std::string command_trees_dot(const Package& package) {
  const CommandFile& file = package.commands->value();
  std::ostringstream out;
  out << "digraph commands {\n  rankdir=LR;\n  node [shape=box];\n";
  out << "  wake [label=\"magic words\", shape=ellipse];\n";
  for (std::size_t i = 0; i < file.magic_words.size(); ++i) {
    std::string label = escaped(entry_word_text(package, file.magic_words[i]));
    // The variants are found by the position of their magic word, so both lists must run in
    // parallel.
    for (std::uint16_t variant : file.variant_groups[i]) {
      label += "\\n~ " + escaped(entry_word_text(package, variant));
    }
    out << "  m" << i << " [label=\"" << label << "\"];\n  wake -> m" << i << ";\n";
  }
  out << "  commands [shape=ellipse];\n";
  // A tree of the command items: commands with the same first items share nodes.
  std::map<std::pair<std::size_t, std::string>, std::size_t> children;
  // Maps a tree node to the slots whose command ends there. Number 0 is the shared "commands"
  // root, and boxes count from 1.
  std::map<std::size_t, std::string> ends;
  std::size_t nodes = 0;
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    auto items = command_items(file, slot);
    // Skipping empty slots also guarantees that a command ends at a real box, never at the root,
    // so the e nodes below have a c node to hang from.
    if (!items || items->empty()) continue;
    std::size_t parent = 0;
    for (const CommandItem& item : *items) {
      const std::string label = item.is_extension ? "<extension " + std::to_string(item.number) + ">"
                                                  : word_text(package, item.number);
      // nodes + 1 is only an offer: it is used when this parent has no child with this label yet.
      // LICHT AN in slot 0 creates boxes 1 and 2; LICHT AUS in slot 1 then reuses box 1 and adds
      // box 3.
      auto [entry, added] = children.try_emplace({parent, label}, nodes + 1);
      if (added) {
        ++nodes;
        out << "  c" << nodes << " [label=\"" << escaped(label) << "\""
            << (item.is_extension ? ", style=dashed" : "") << "];\n";
        out << "  " << (parent == 0 ? "commands" : "c" + std::to_string(parent)) << " -> c"
            << nodes << ";\n";
      }
      parent = entry->second;
    }
    // Several slots can end at one node and are then listed together, as in "1, 4". The picture
    // counts slots from 1.
    ends[parent] += (ends[parent].empty() ? "" : ", ") + std::to_string(slot + 1);
  }
  for (const auto& [node, slots] : ends) {
    out << "  e" << node << " [label=\"" << slots << "\", shape=plaintext];\n  c" << node
        << " -> e" << node << " [style=dotted, arrowhead=none];\n";
  }
  return out.str() + "}\n";
}

std::string state_network_dot(const Package& package) {
  const NetworkFile& network = package.network->value();
  std::ostringstream out;
  out << "digraph states {\n  rankdir=LR;\n  node [shape=circle];\n  start [shape=point];\n";
  std::vector<bool> final_state(network.states.size(), false);
  // The numbers index the vector directly, so each must be below the state count.
  for (std::uint16_t s : network.final_states) final_state[s] = true;
  for (std::size_t s = 0; s < network.states.size(); ++s) {
    const NetworkState& state = network.states[s];
    out << "  s" << s << " [label=\"" << s << "\\nt" << state.triphone;
    if (state.word) out << "\\n" << escaped(word_text(package, *state.word));
    out << "\"" << (final_state[s] ? ", shape=doublecircle" : "") << "];\n";
  }
  for (std::uint16_t entry : network.entry_states) out << "  start -> s" << entry << ";\n";
  for (std::size_t s = 0; s < network.states.size(); ++s) {
    for (std::uint16_t next : network.states[s].successors) out << "  s" << s << " -> s" << next << ";\n";
  }
  return out.str() + "}\n";
}

}  // namespace

// Each view asks only for what it dereferences: the command view works without a usable network,
// and the state view without a check on the word file.
std::optional<std::string> write_dot(const Package& package, DotView view) {
  const bool network = package.network && package.network->ok();
  switch (view) {
    case DotView::kWords:
      if (!network || !package.words) return std::nullopt;
      return word_network_dot(package);
    case DotView::kCommands:
      if (!package.commands || !package.commands->ok()) return std::nullopt;
      return command_trees_dot(package);
    case DotView::kStates:
      if (!network) return std::nullopt;
      return state_network_dot(package);
  }
  return std::nullopt;
}

}  // namespace vrz::inspect
