// The grammar optimizer: rejects duplicate commands, merges commands that
// begin with the same word into prefix trees, writes each tree as one
// alternative of the command rule, and renumbers the command words in the
// order in which they are written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grammar/command_model.h"
#include "vocab/extension_registry.h"
#include "vocab/word_index.h"

namespace vrz {

// One word of a command tree. An empty word marks the place where a shorter
// command ends (such a node has no children); a root whose word has been
// erased stands for a command merged into another tree.
struct CommandTreeNode {
  std::string word;
  std::vector<std::unique_ptr<CommandTreeNode>> children;
};

// The flags that shape the written trees.
struct TreeStyle {
  bool stabilizer;
  bool state_detection;
  std::string exits_rule;
};

// Numbers each written word in the base word index (extension keys through
// the registry), continuing the base counter.
class WordRegistrar {
 public:
  WordRegistrar(WordIndex& base_index, std::int32_t& counter, ExtensionRegistry& registry)
      : base_index_(base_index), counter_(counter), registry_(registry) {}
  void register_word(const std::string& word);

 private:
  WordIndex& base_index_;
  std::int32_t& counter_;
  ExtensionRegistry& registry_;
};

// Inserts seq below node; false when node's word is not seq's first word.
bool insert_sequence(CommandTreeNode& node, const WordSequence& seq, std::size_t from, bool fresh);

// Appends the grammar text of the subtree at node to text.
void emit_tree(const CommandTreeNode& node, std::string& text, int& depth, bool last,
               const TreeStyle& style, WordRegistrar& registrar);

struct OptimizerInput {
  WordIndex& base_index;           // before any command word: extended, then the run's index
  const WordIndex& pass_index;     // after all commands were built
  std::vector<std::string>& base_lines;  // extended by one line per tree
  CommandSlotTable& slot_table;    // renumbered
  std::vector<WordSequence>& sequences;  // consumed
  std::int32_t base_counter;
};

void optimize_commands(OptimizerInput& input, const TreeStyle& style, ExtensionRegistry& registry);

}  // namespace vrz
