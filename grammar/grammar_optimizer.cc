/*
 * Turns the command word sequences into prefix trees and writes each tree as one line of the
 * command rule. optimize_commands orders the sequences, makes a one-branch chain from each, merges
 * chains that share a first word and walks the trees that remain. Words are numbered during that
 * walk, at the point where they are written. The slot table is translated last, because it needs
 * the finished base index.
 */
#include "grammar/grammar_optimizer.h"

#include <algorithm>
#include <map>

#include "common/run_error.h"

namespace vrz {
namespace {

bool is_prefix(const WordSequence& a, const WordSequence& b) {
  return b.size() >= a.size() && std::equal(a.begin(), a.end(), b.begin());
}

[[noreturn]] void duplicate_command(const WordSequence& words) {
  std::string message = "Duplicate Command \"";
  for (const std::string& w : words) message += " " + w;
  throw RunError::error(ExitStatus::kDuplicateCommand, message + " \"");
}

// One sweep of the ordering step; true when it swapped (the step starts over).
bool order_sweep(std::vector<WordSequence>& s) {
  for (std::size_t a = 0; a < s.size(); ++a) {
    for (std::size_t b = 0; b < s.size(); ++b) {
      if (b == a || !is_prefix(s[a], s[b])) continue;
      if (s[a].size() == s[b].size()) duplicate_command(s[a]);
      // The shorter command has to come first. insert_sequence marks where a command ends only
      // when a longer one is added beyond it, so LICHT inserted after LICHT AN would leave no
      // trace.
      if (a > b) {
        std::swap(s[a], s[b]);
        return true;
      }
    }
  }
  return false;
}

// Every sequence that is a prefix of another ends up before it; equal
// sequences are refused.
void order_and_check(std::vector<WordSequence>& sequences) {
  while (order_sweep(sequences)) {
  }
}

std::unique_ptr<CommandTreeNode> make_node(const std::string& word) {
  auto node = std::make_unique<CommandTreeNode>();
  node->word = word;
  return node;
}

std::unique_ptr<CommandTreeNode> make_chain(const WordSequence& seq) {
  auto root = make_node(seq[0]);
  CommandTreeNode* tail = root.get();
  for (std::size_t i = 1; i < seq.size(); ++i) {
    tail->children.push_back(make_node(seq[i]));
    tail = tail->children.back().get();
  }
  return root;
}

void merge_into_first_tree(std::vector<std::unique_ptr<CommandTreeNode>>& roots, WordSequence& seq,
                           CommandTreeNode& merged_root) {
  for (auto& root : roots) {
    if (root->word == seq[0]) {
      if (!insert_sequence(*root, seq, 0, false)) throw RunError::internal(InternalError::kCommandTreeInsert);
      break;
    }
  }
  seq.clear();
  merged_root.children.clear();
  merged_root.word.clear();
}

// The merge loop, with its stop conditions exactly as they shape the output:
// the inner scan ends at the first sequence that was merged before.
void merge_trees(std::vector<std::unique_ptr<CommandTreeNode>>& roots, std::vector<WordSequence>& s) {
  const std::size_t n = s.size();
  if (n < 2) return;
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      // For C D, A B, C E, A F the first round moves C E into the first tree and empties its
      // sequence. The second round starts at that empty sequence and stops at once, so A B and A F
      // stay two separate lines.
      if (s[j].empty()) break;
      if (!s[i - 1].empty() && s[j][0] == s[i - 1][0]) merge_into_first_tree(roots, s[j], *roots[j]);
    }
  }
}

void emit_leaf(const CommandTreeNode& node, std::string& text, int depth, bool last,
               const TreeStyle& style) {
  // An only child counts as last, too. The chain LICHT AN reaches its leaf at depth 0 and needs
  // parentheses of its own, as in LICHT ( AN | _EXITS ), whereas the last leaf of a group uses the
  // group's brackets.
  if (style.stabilizer && last) {
    if (depth == 0) {
      text += " ( " + node.word + " | " + style.exits_rule + " ) ";
    } else {
      text += " " + node.word + " | " + style.exits_rule + " ";
    }
  } else {
    text += " " + node.word;
  }
  if (depth == 0) text += " | ";
}

void emit_branches(const CommandTreeNode& node, std::string& text, int& depth,
                   const TreeStyle& style, WordRegistrar& registrar) {
  ++depth;
  registrar.register_word(node.word);
  const std::size_t count = node.children.size();
  std::size_t empty_at = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (node.children[i]->word.empty()) {
      empty_at = i;
      break;
    }
  }
  const bool has_empty = empty_at != count;
  // A command that ends at this node switches the group to square brackets. With state detection
  // off and at least two continuations, round ones go inside: A, A B, A C becomes A [ ( B | C ) ].
  const bool nested_group = has_empty && !style.state_detection && count > 2;
  if (!has_empty && !style.state_detection) {
    text += " " + node.word + " ( ";
  } else {
    text += " " + node.word + " [ ";
    if (nested_group) text += " ( ";
  }
  // Earlier children get a counter of zero, so each ends its text with a bar just as a root does.
  // The last child gets the real depth, at least 1, and writes none. The end marker is never last,
  // because insert_sequence adds it before any other child.
  int own_counter = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == empty_at) continue;
    if (i + 1 < count) {
      emit_tree(*node.children[i], text, own_counter, false, style, registrar);
    } else {
      emit_tree(*node.children[i], text, depth, true, style, registrar);
    }
  }
  if (!has_empty) {
    text += style.state_detection ? " ]" : " )";
  } else {
    if (nested_group) text += " ) ";
    text += " ]";
  }
  --depth;
  if (depth == 0) text += " | ";
}

// Replaces every word number of the slot table by the word's number in the
// base index; extension IDs stay.
void renumber_slots(CommandSlotTable& slots, const WordIndex& pass_index, WordIndex& base_index) {
  std::map<std::int32_t, const std::string*> word_of_number;
  for (const auto& [word, number] : pass_index) word_of_number.emplace(number, &word);
  for (auto& entry : slots) {
    for (std::int32_t& f : entry) {
      if (f >= kFirstExtensionId) continue;
      auto it = word_of_number.find(f);
      if (it == word_of_number.end()) throw RunError::internal(InternalError::kOptimizerWordNumber);
      // The trees must have been written before this runs, since operator[] would add an
      // unregistered word with number 0.
      f = base_index[*it->second];
    }
  }
}

}  // namespace

void WordRegistrar::register_word(const std::string& word) {
  if (base_index_.count(word)) return;
  if (registry_.register_extension_words(base_index_, word, counter_)) return;
  give_next_number(base_index_, word, counter_);
}

bool insert_sequence(CommandTreeNode& node, const WordSequence& seq, std::size_t from, bool fresh) {
  if (node.word != seq[from]) return false;
  if (seq.size() - from == 1) return true;
  const std::string& next_word = seq[from + 1];
  CommandTreeNode* child = nullptr;
  for (auto& c : node.children) {
    if (c->word == next_word) {
      child = c.get();
      break;
    }
  }
  if (child == nullptr) {
    // A childless node that is not fresh is the end of a command already in the tree, and the
    // empty marker records that. Nodes just created get no marker: adding A C D to a tree holding
    // A B must not turn A C into a command.
    if (node.children.empty() && !fresh) node.children.push_back(make_node(""));
    node.children.push_back(make_node(next_word));
    child = node.children.back().get();
    fresh = true;
  }
  if (!insert_sequence(*child, seq, from + 1, fresh)) throw RunError::internal(InternalError::kCommandTreeInsert);
  return true;
}

void emit_tree(const CommandTreeNode& node, std::string& text, int& depth, bool last,
               const TreeStyle& style, WordRegistrar& registrar) {
  if (node.word.empty()) return;
  if (node.children.empty()) {
    registrar.register_word(node.word);
    emit_leaf(node, text, depth, last, style);
  } else if (node.children.size() == 1) {
    text += " " + node.word;
    registrar.register_word(node.word);
    emit_tree(*node.children[0], text, depth, true, style, registrar);
  } else {
    emit_branches(node, text, depth, style, registrar);
  }
}

void optimize_commands(OptimizerInput& input, const TreeStyle& style, ExtensionRegistry& registry) {
  std::vector<WordSequence>& s = input.sequences;
  order_and_check(s);
  std::vector<std::unique_ptr<CommandTreeNode>> roots;
  for (const WordSequence& seq : s) roots.push_back(make_chain(seq));
  merge_trees(roots, s);

  std::int32_t counter = input.base_counter;
  WordRegistrar registrar(input.base_index, counter, registry);
  for (const auto& root : roots) {
    std::string text;
    int depth = 0;
    emit_tree(*root, text, depth, false, style, registrar);
    if (!text.empty()) input.base_lines.push_back("    " + text);
  }
  // Each tree line ends in a bar and a space. The space of the last line goes here, and
  // write_grammar then replaces the bar.
  if (!input.base_lines.empty() && !input.base_lines.back().empty()) input.base_lines.back().pop_back();

  renumber_slots(input.slot_table, input.pass_index, input.base_index);
}

}  // namespace vrz
