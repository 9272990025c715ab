// What the network should accept according to the command file: one magic
// word, variant or stabilizer word (the entry rule), or a command, where an
// extension stands for one or more of its words. The grammar also lets the
// recognizer stop early: state detection makes the part after a shared first
// word optional, so a command's leading words alone are accepted, and the
// stabilizer lets a stabilizer word stand for the rest of a command.
//
// The words of an extension are those of its value table; a network word that
// no magic word, command or value table names counts as a word of every
// extension (an extension's rule may hold words that carry no value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "proof/command_file.h"
#include "proof/package_format.h"
#include "proof/word_graph.h"

namespace vrz::proof {

enum class SentenceKind {
  kNone,              // not a sentence the package expects
  kMagicWord,
  kVariant,
  kStabilizer,
  kCommand,
  kCommandStart,      // the leading words of a command
  kStartStabilizer,   // the leading words of a command and a stabilizer word
};

struct SentenceMatch {
  SentenceKind kind = SentenceKind::kNone;
  std::size_t slot = 0;  // the command, for the command kinds
};

// "command 3", "magic word", ...; commands are numbered from 1 like their keys.
std::string describe(const SentenceMatch& match);

struct ExpectedCommand {
  std::size_t slot = 0;
  std::vector<CommandItem> items;
};

class ExpectedLanguage {
 public:
  using State = std::uint32_t;  // a set of positions in the expected sentences

  ExpectedLanguage(const CommandFile& file, const WordGraph& graph,
                   const std::vector<std::string>& stabilizer_words);

  State start() const { return 0; }
  State next(State state, WordId word);
  // No expected sentence continues from here.
  bool dead(State state) const { return sets_[state].empty(); }
  SentenceMatch match(State state) const;
  // Every command that a sentence ending here is, in slot order: more than
  // one when two commands share a spoken sentence (VOLUME NUMBER and VOLUME
  // FIVE).
  std::vector<std::size_t> matched_commands(State state) const;

  const std::vector<WordId>& magic_words() const { return magic_; }
  const std::vector<WordId>& variants() const { return variants_; }
  // Magic words (counted from 0) that the command file holds as absent.
  const std::vector<std::size_t>& absent_magic_words() const { return absent_magic_words_; }
  const std::vector<ExpectedCommand>& commands() const { return commands_; }
  bool is_extension_word(std::uint16_t extension_id, WordId word) const;
  // Why a slot or magic word could not be read into the expected sentences.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  enum class NodeKind { kTrie, kExtensionLoop, kMagicEnd, kVariantEnd, kStabilizerEnd,
                        kStartStabilizerEnd };
  struct Node {
    NodeKind kind = NodeKind::kTrie;
    std::map<WordId, std::uint32_t> word_children;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> extension_children;  // ID, loop node
    std::vector<std::size_t> commands;   // the slots that end here, lowest first
    std::size_t first_slot_below = 0;
    std::uint16_t extension_id = 0;      // for a loop node
    std::uint32_t loop_target = 0;       // for a loop node: the trie node after the extension
  };

  void read_entry_words(const CommandFile& file, const WordGraph& graph);
  void read_commands(const CommandFile& file, const WordGraph& graph);
  void read_extension_words(const CommandFile& file, const WordGraph& graph);
  void add_command(const ExpectedCommand& command);
  std::uint32_t add_node(NodeKind kind);
  void step(std::uint32_t node, WordId word, std::vector<std::uint32_t>& out) const;
  SentenceMatch node_match(std::uint32_t node) const;
  bool has_children(const Node& node) const;
  State state_of(std::vector<std::uint32_t> nodes);

  std::vector<Node> nodes_;
  std::uint32_t magic_end_ = 0, variant_end_ = 0, stabilizer_end_ = 0, start_stabilizer_end_ = 0;
  std::vector<WordId> magic_;
  std::vector<WordId> variants_;
  std::vector<std::size_t> absent_magic_words_;
  std::vector<bool> is_magic_, is_variant_, is_stabilizer_;
  std::vector<ExpectedCommand> commands_;
  std::map<std::uint16_t, std::vector<bool>> extension_words_;
  std::vector<std::string> problems_;

  std::vector<std::vector<std::uint32_t>> sets_;
  std::map<std::vector<std::uint32_t>, State> set_ids_;
  std::map<std::pair<State, WordId>, State> transitions_;
};

}  // namespace vrz::proof
