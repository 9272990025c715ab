#include "netcomp/network_builder.h"

#include <unordered_map>
#include <vector>

#include "netcomp/compile_error.h"
#include "netcomp/grow_table.h"

namespace vrz::netcomp {
namespace {

constexpr std::int32_t kEmptyWordNumber = 1;

class NetworkBuilder {
 public:
  NetworkBuilder(GrammarState& grammar, WordNetwork& network)
      : grammar_(grammar),
        network_(network),
        start_(grammar.rules.front().first),
        sentence_of_key_(grammar.nodes.size() + 1, 0) {}

  void add_sentence_nodes();
  void check_parallel_nodes();
  void fill_word_table(SilenceWord silence);
  void add_arcs();
  void chain_arc_lists();

 private:
  // Number of the sentence node whose key is key; 0 when there is none.
  std::int32_t& sentence_of(std::int32_t key) {
    return sentence_of_key_[static_cast<std::size_t>(key + 1)];
  }
  void add_sentence_node(std::int32_t key, std::int32_t final);
  std::int32_t existing_sentence_of(std::int32_t key);
  std::int32_t word_number(std::int32_t node);
  void add_arc(std::int32_t from, std::int32_t to, std::int32_t word);
  void add_closure(std::int32_t start, std::int32_t from);
  template <typename Visit>
  void walk_places(Visit visit);

  GrammarState& grammar_;
  WordNetwork& network_;
  const std::int32_t start_;
  std::vector<std::int32_t> sentence_of_key_;
  // Word numbers by token text: copies of a node share its name's text, so
  // most lookups end here instead of comparing names.
  std::unordered_map<const std::string*, std::int32_t> number_of_name_;
};

// Visits every node of the start graph once, depth first: the members of a
// chain of alternatives in order, each followed by its whole next path
// before the chain goes on.
template <typename Visit>
void NetworkBuilder::walk_places(Visit visit) {
  grammar_.clear_marks();
  std::vector<std::int32_t> chains{start_};
  while (!chains.empty()) {
    const std::int32_t current = chains.back();
    if (current == kNoNode) {
      chains.pop_back();
      continue;
    }
    chains.back() = grammar_.node(current).alt;
    if (grammar_.marked(current)) continue;
    grammar_.mark(current);
    visit(current);
    chains.push_back(grammar_.node(current).next);
  }
}

void NetworkBuilder::add_sentence_node(std::int32_t key, std::int32_t final) {
  if (sentence_of(key) != 0) return;
  SentenceNode node;
  node.key = key;
  node.final = final;
  sentence_of(key) = append_entry(network_.sentence_nodes, kSentenceNodeStep, std::move(node)) + 1;
}

std::int32_t NetworkBuilder::existing_sentence_of(std::int32_t key) {
  const std::int32_t number = sentence_of(key);
  if (number == 0) raise_compile_error("Error: sentence node not found\n");
  return number;
}

// The start node is sentence node 1 and the sentence end the next one (or the
// same one when the start rule is empty); every node's next begins a place.
void NetworkBuilder::add_sentence_nodes() {
  add_sentence_node(start_, start_ == kNoNode ? 1 : 0);
  add_sentence_node(kNoNode, 1);
  walk_places([&](std::int32_t node) { add_sentence_node(grammar_.node(node).next, 0); });
}

void NetworkBuilder::check_parallel_nodes() {
  walk_places([&](std::int32_t node) {
    const std::int32_t alt = grammar_.node(node).alt;
    if (alt != kNoNode && sentence_of(alt) != 0) {
      raise_compile_error("Error: parallel node in sentence node list\n");
    }
  });
}

// Words in the order of a walk that takes a node, then its next path, then
// its alternatives.
void NetworkBuilder::fill_word_table(SilenceWord silence) {
  grammar_.clear_marks();
  if (silence == SilenceWord::kAdded) network_.add_word(kSilenceWord);
  std::vector<std::int32_t> pending{start_};
  while (!pending.empty()) {
    const std::int32_t current = pending.back();
    pending.pop_back();
    if (current == kNoNode || grammar_.marked(current)) continue;
    grammar_.mark(current);
    const GrammarNode& node = grammar_.node(current);
    if (!node.name->empty() && !number_of_name_.contains(node.name)) {
      network_.add_word(*node.name);
      number_of_name_.emplace(node.name, network_.find_word(*node.name) + 2);
    }
    pending.push_back(node.alt);
    pending.push_back(node.next);
  }
}

std::int32_t NetworkBuilder::word_number(std::int32_t node) {
  const std::string* name = grammar_.node(node).name;
  if (name->empty()) return kEmptyWordNumber;
  if (auto known = number_of_name_.find(name); known != number_of_name_.end()) {
    return known->second;
  }
  const std::int32_t position = network_.find_word(*name);
  if (position < 0) raise_compile_error("Error: word not found\n");
  number_of_name_.emplace(name, position + 2);
  return position + 2;
}

void NetworkBuilder::add_arc(std::int32_t from, std::int32_t to, std::int32_t word) {
  append_entry(network_.arcs, kArcTableStep, WordArc{from, to, word, 0});
}

// Gives sentence node from an arc for every word that can stand first at
// start's place, looking through empty-named nodes; when the sentence can
// end there, from becomes final. Not marked: a place reached twice adds its
// arcs twice.
void NetworkBuilder::add_closure(std::int32_t start, std::int32_t from) {
  auto& sentence_nodes = network_.sentence_nodes;
  std::vector<std::int32_t> chains;
  auto enter = [&](std::int32_t node) {
    if (node == kNoNode) {
      sentence_nodes[static_cast<std::size_t>(from - 1)].final = 1;
    } else {
      chains.push_back(node);
    }
  };
  enter(start);
  while (!chains.empty()) {
    const std::int32_t current = chains.back();
    if (current == kNoNode) {
      chains.pop_back();
      continue;
    }
    chains.back() = grammar_.node(current).alt;
    const std::int32_t word = word_number(current);
    const std::int32_t next = grammar_.node(current).next;
    if (word == kEmptyWordNumber) {
      enter(next);
    } else {
      add_arc(from, existing_sentence_of(next), word);
    }
  }
}

// From each place (a chain of alternatives met for the first time): one arc
// per word to the sentence node of its next, the closure of an empty-named
// node's next, and then the places after each member, depth first.
void NetworkBuilder::add_arcs() {
  grammar_.clear_marks();
  struct Place {
    std::int32_t member;  // the member of the chain still to handle
    std::int32_t from;    // the place's sentence-node number
  };
  std::vector<Place> places;
  auto enter = [&](std::int32_t node) {
    if (node == kNoNode || grammar_.marked(node)) return;
    const std::int32_t from = existing_sentence_of(node);
    grammar_.mark(node);
    places.push_back({node, from});
  };
  enter(start_);
  while (!places.empty()) {
    const Place place = places.back();
    if (place.member == kNoNode) {
      places.pop_back();
      continue;
    }
    places.back().member = grammar_.node(place.member).alt;
    const std::int32_t word = word_number(place.member);
    const std::int32_t next = grammar_.node(place.member).next;
    if (word == kEmptyWordNumber) {
      add_closure(next, place.from);
    } else {
      add_arc(place.from, existing_sentence_of(next), word);
    }
    enter(next);
  }
}

// Each sentence node's list runs from its highest-numbered arc down.
void NetworkBuilder::chain_arc_lists() {
  std::vector<std::int32_t> last_arc(network_.sentence_nodes.size(), 0);
  for (std::size_t i = 0; i < network_.arcs.size(); ++i) {
    WordArc& arc = network_.arcs[i];
    std::int32_t& last = last_arc[static_cast<std::size_t>(arc.from - 1)];
    arc.next_arc = last;
    last = static_cast<std::int32_t>(i + 1);
  }
  for (std::size_t s = 0; s < network_.sentence_nodes.size(); ++s) {
    network_.sentence_nodes[s].first_arc = last_arc[s];
  }
}

}  // namespace

void build_word_network(GrammarState& grammar, WordNetwork& network, SilenceWord silence) {
  network.clear();
  NetworkBuilder builder(grammar, network);
  builder.add_sentence_nodes();
  builder.check_parallel_nodes();
  builder.fill_word_table(silence);
  builder.add_arcs();
  builder.chain_arc_lists();
}

}  // namespace vrz::netcomp
