/*
 * Builds the set of sentences that a command file should let the recognizer hear and follows a
 * heard sentence through it word by word. The constructor turns entry words and commands into a
 * trie of nodes whose root is node 0. One word can lead to several nodes at once, so a State
 * stands for a sorted set of node numbers; next() works out and remembers each transition when
 * first asked, and match() and matched_commands() tell what ends in a State. Entries that cannot
 * be resolved go to problems_ and are left out.
 */
#include "proof/expected_language.h"

#include <algorithm>

namespace vrz::proof {

std::string describe(const SentenceMatch& match) {
  // Slots count from 0 and command numbers from 1: slot 6 is command 7.
  const std::string command = "command " + std::to_string(match.slot + 1);
  switch (match.kind) {
    case SentenceKind::kNone: return "not expected";
    case SentenceKind::kMagicWord: return "magic word";
    case SentenceKind::kVariant: return "magic word variant";
    case SentenceKind::kStabilizer: return "stabilizer word";
    case SentenceKind::kCommand: return command;
    case SentenceKind::kCommandStart: return "start of " + command;
    // One end node serves every command, so no command number is known here.
    case SentenceKind::kStartStabilizer: return "start of a command and a stabilizer word";
  }
  return "";
}

ExpectedLanguage::ExpectedLanguage(const CommandFile& file, const WordGraph& graph,
                                   const std::vector<std::string>& stabilizer_words) {
  // Must come first: add_command(), step() and node_match() take node 0 for the root.
  add_node(NodeKind::kTrie);  // the root: nothing heard yet
  magic_end_ = add_node(NodeKind::kMagicEnd);
  variant_end_ = add_node(NodeKind::kVariantEnd);
  stabilizer_end_ = add_node(NodeKind::kStabilizerEnd);
  start_stabilizer_end_ = add_node(NodeKind::kStartStabilizerEnd);
  is_magic_.assign(graph.word_count(), false);
  is_variant_ = is_stabilizer_ = is_magic_;
  for (const std::string& text : stabilizer_words) {
    if (auto word = graph.find_word(text)) is_stabilizer_[*word] = true;
  }
  // The order matters: read_extension_words() needs the entry-word flags, the readable commands
  // and the extension IDs that the two calls before it collect.
  read_entry_words(file, graph);
  read_commands(file, graph);
  read_extension_words(file, graph);
  for (const ExpectedCommand& command : commands_) add_command(command);
  state_of({0});
}

void ExpectedLanguage::read_entry_words(const CommandFile& file, const WordGraph& graph) {
  const auto entry_word = [&](std::uint16_t boot, const std::string& what) -> std::optional<WordId> {
    auto word = graph.word_at(boot);
    if (!word) problems_.push_back(what + " has boot number " + std::to_string(boot) +
                                   ", beyond the word file");
    return word;
  };
  for (std::size_t i = 0; i < file.magic_words.size(); ++i) {
    const std::string name = "magic word " + std::to_string(i + 1);
    // The compiler writes 0 for an entry word the word file lacks: such a
    // word is absent, not the silence word that stands at position 0.
    if (file.magic_words[i] == kAbsentEntryWord) {
      absent_magic_words_.push_back(i);
    } else if (auto word = entry_word(file.magic_words[i], name)) {
      magic_.push_back(*word);
      is_magic_[*word] = true;
    }
    // Relies on one variant group per magic word, as the decoder builds them. The variants of an
    // absent magic word are still taken.
    for (std::uint16_t boot : file.variant_groups[i]) {
      if (boot == kAbsentEntryWord) continue;
      if (auto word = entry_word(boot, "a variant of " + name)) {
        variants_.push_back(*word);
        is_variant_[*word] = true;
      }
    }
  }
}

void ExpectedLanguage::read_commands(const CommandFile& file, const WordGraph& graph) {
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    const std::string name = "command " + std::to_string(slot + 1);
    std::optional<std::vector<CommandItem>> items = command_items(file, slot);
    if (!items) {
      problems_.push_back(name + " marks an extension that its extension record does not match");
      continue;
    }
    if (items->empty()) continue;
    bool readable = true;
    for (const CommandItem& item : *items) {
      if (item.is_extension) {
        // Registers each extension that a command uses, with no words yet; read_extension_words()
        // fills only the lists found here.
        if (!extension_words_.count(item.number)) {
          extension_words_[item.number].assign(graph.word_count(), false);
        }
      } else if (!graph.word_at(item.number)) {
        problems_.push_back(name + " has boot number " + std::to_string(item.number) +
                            ", beyond the word file");
        // The loop goes on to report every bad number, but the command is dropped, so later code
        // may dereference word_at() for the words in commands_.
        readable = false;
      }
    }
    if (readable) commands_.push_back({slot, *items});
  }
}

void ExpectedLanguage::read_extension_words(const CommandFile& file, const WordGraph& graph) {
  if (extension_words_.empty()) return;
  // Collects the words that have a role anywhere. An extension accepts the words of its own value
  // table and, besides, each word without a role. If LIGHT stands in a command, TEN in the
  // extension's table and FOG nowhere, the extension accepts TEN and FOG but not LIGHT.
  std::vector<bool> named = is_magic_;
  for (std::size_t w = 0; w < named.size(); ++w) {
    named[w] = named[w] || is_variant_[w] || is_stabilizer_[w] || graph.text(static_cast<WordId>(w)) == kSilenceWord;
  }
  for (const ExpectedCommand& command : commands_) {
    for (const CommandItem& item : command.items) {
      if (!item.is_extension) named[*graph.word_at(item.number)] = true;
    }
  }
  for (const ValueTable& table : file.value_tables) {
    for (const ValueEntry& entry : table.entries) {
      auto word = graph.word_at(entry.boot_number);
      if (!word) {
        problems_.push_back("value table of extension " + std::to_string(table.extension_id) +
                            " has boot number " + std::to_string(entry.boot_number) +
                            ", beyond the word file");
        continue;
      }
      named[*word] = true;
      auto words = extension_words_.find(table.extension_id);
      if (words != extension_words_.end()) words->second[*word] = true;
    }
  }
  // Only now is named complete; filling the lists during the loop above would admit words that a
  // later table names.
  for (auto& [id, words] : extension_words_) {
    for (std::size_t w = 0; w < words.size(); ++w) words[w] = words[w] || !named[w];
  }
}

std::uint32_t ExpectedLanguage::add_node(NodeKind kind) {
  nodes_.push_back(Node{});
  nodes_.back().kind = kind;
  return static_cast<std::uint32_t>(nodes_.size() - 1);
}

void ExpectedLanguage::add_command(const ExpectedCommand& command) {
  std::uint32_t node = 0;
  for (const CommandItem& item : command.items) {
    std::uint32_t next = 0;
    if (!item.is_extension) {
      // The boot number itself is the key here, while step() looks children up by WordId, so both
      // numberings must agree.
      auto child = nodes_[node].word_children.find(static_cast<WordId>(item.number));
      if (child != nodes_[node].word_children.end()) {
        next = child->second;
      } else {
        next = add_node(NodeKind::kTrie);
        // Set once, at creation: the first command to pass through the node has the lowest slot of
        // those that do.
        nodes_[next].first_slot_below = command.slot;
        nodes_[node].word_children[static_cast<WordId>(item.number)] = next;
      }
    } else {
      auto& children = nodes_[node].extension_children;
      auto child = std::find_if(children.begin(), children.end(),
                                [&](const auto& c) { return c.first == item.number; });
      if (child != children.end()) {
        next = nodes_[child->second].loop_target;
      } else {
        next = add_node(NodeKind::kTrie);
        nodes_[next].first_slot_below = command.slot;
        // The loop node stands for having heard at least one extension word; its target holds what
        // follows the extension. Both are made once and shared by commands with the same
        // beginning.
        const std::uint32_t loop = add_node(NodeKind::kExtensionLoop);
        nodes_[loop].extension_id = item.number;
        nodes_[loop].loop_target = next;
        // Indexed anew, because add_node() may have moved the nodes and left the reference
        // children dangling.
        nodes_[node].extension_children.emplace_back(item.number, loop);
      }
    }
    node = next;
  }
  // Commands arrive in slot order; two with the same words end on one node.
  nodes_[node].commands.push_back(command.slot);
}

bool ExpectedLanguage::is_extension_word(std::uint16_t extension_id, WordId word) const {
  auto words = extension_words_.find(extension_id);
  return words != extension_words_.end() && word < words->second.size() && words->second[word];
}

bool ExpectedLanguage::has_children(const Node& node) const {
  return !node.word_children.empty() || !node.extension_children.empty();
}

void ExpectedLanguage::step(std::uint32_t node_number, WordId word,
                            std::vector<std::uint32_t>& out) const {
  const Node& node = nodes_[node_number];
  if (node.kind == NodeKind::kExtensionLoop) {
    // A further extension word may stay in the loop, while the same word may also be the next one
    // after the extension; both ways are kept.
    if (is_extension_word(node.extension_id, word)) out.push_back(node_number);
    step(node.loop_target, word, out);
    return;
  }
  // End nodes have no way on, so a word after a complete entry word leads to the empty set.
  if (node.kind != NodeKind::kTrie) return;
  if (node_number == 0) {
    if (is_magic_[word]) out.push_back(magic_end_);
    if (is_variant_[word]) out.push_back(variant_end_);
    if (is_stabilizer_[word]) out.push_back(stabilizer_end_);
  } else if (is_stabilizer_[word] && has_children(node)) {
    // Only where a command could go on: after the last word of a command that no other command
    // extends, a stabilizer word is not expected.
    out.push_back(start_stabilizer_end_);
  }
  auto child = node.word_children.find(word);
  if (child != node.word_children.end()) out.push_back(child->second);
  for (const auto& [id, loop] : node.extension_children) {
    if (is_extension_word(id, word)) out.push_back(loop);
  }
}

ExpectedLanguage::State ExpectedLanguage::state_of(std::vector<std::uint32_t> nodes) {
  // Sorted and without repeats, equal sets get the same State. The empty set is a State as well,
  // and each word leads from it back to itself.
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  auto [entry, added] = set_ids_.try_emplace(nodes, static_cast<State>(sets_.size()));
  if (added) sets_.push_back(std::move(nodes));
  return entry->second;
}

ExpectedLanguage::State ExpectedLanguage::next(State state, WordId word) {
  auto known = transitions_.find({state, word});
  if (known != transitions_.end()) return known->second;
  std::vector<std::uint32_t> reached;
  for (std::uint32_t node : sets_[state]) step(node, word, reached);
  // Called after the loop, since it may grow sets_, which the loop reads.
  const State result = state_of(std::move(reached));
  transitions_.emplace(std::make_pair(state, word), result);
  return result;
}

SentenceMatch ExpectedLanguage::node_match(std::uint32_t node_number) const {
  const Node& node = nodes_[node_number];
  switch (node.kind) {
    case NodeKind::kMagicEnd: return {SentenceKind::kMagicWord, 0};
    case NodeKind::kVariantEnd: return {SentenceKind::kVariant, 0};
    case NodeKind::kStabilizerEnd: return {SentenceKind::kStabilizer, 0};
    case NodeKind::kStartStabilizerEnd: return {SentenceKind::kStartStabilizer, 0};
    // The extension may end after any of its words, so the loop answers as its target does.
    case NodeKind::kExtensionLoop: return node_match(node.loop_target);
    case NodeKind::kTrie: break;
  }
  if (node_number == 0) return {};
  // Slots were added in ascending order, so front() is the lowest.
  if (!node.commands.empty()) return {SentenceKind::kCommand, node.commands.front()};
  return {SentenceKind::kCommandStart, node.first_slot_below};
}

// The best description when several expected sentences end here: a whole
// command first, then the entry words, then the shortened forms.
SentenceMatch ExpectedLanguage::match(State state) const {
  SentenceMatch best;
  const auto rank = [](SentenceKind kind) {
    switch (kind) {
      case SentenceKind::kCommand: return 6;
      case SentenceKind::kMagicWord: return 5;
      case SentenceKind::kVariant: return 4;
      case SentenceKind::kStabilizer: return 3;
      case SentenceKind::kStartStabilizer: return 2;
      case SentenceKind::kCommandStart: return 1;
      case SentenceKind::kNone: return 0;
    }
    return 0;
  };
  for (std::uint32_t node : sets_[state]) {
    const SentenceMatch candidate = node_match(node);
    if (rank(candidate.kind) > rank(best.kind) ||
        (candidate.kind == best.kind && candidate.slot < best.slot)) {
      best = candidate;
    }
  }
  return best;
}

std::vector<std::size_t> ExpectedLanguage::matched_commands(State state) const {
  std::vector<std::size_t> slots;
  for (std::uint32_t node : sets_[state]) {
    // node is a copy, so this leaves the stored set as it is.
    if (nodes_[node].kind == NodeKind::kExtensionLoop) node = nodes_[node].loop_target;
    if (nodes_[node].kind != NodeKind::kTrie) continue;
    slots.insert(slots.end(), nodes_[node].commands.begin(), nodes_[node].commands.end());
  }
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  return slots;
}

}  // namespace vrz::proof
