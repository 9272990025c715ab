/*
 * Compares each written command with its slot in the command file and describes the first
 * difference. find_unmatched() reads the slot with command_items(), accepts it when
 * holds_as_written() finds the same items in the same order, and otherwise asks
 * nearest_heard_sentence() what the recognizer would hear instead. For that, the written words are
 * split into tokens and NearestSentence runs a cheapest-path search through the word graph, with
 * costs for skipped, added and changed words.
 */
#include "proof/configuration_match.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <tuple>

#include "common/edit_distance.h"
#include "proof/heard_proof.h"
#include "proof/package_format.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Every word item must have a boot number inside the word file, since word_at() is dereferenced
// without a test; find_unmatched() checks this first. Words are compared by text.
bool holds_as_written(const WordGraph& graph, const std::vector<CommandItem>& items,
                      const std::vector<WrittenItem>& written) {
  if (items.size() != written.size()) return false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const CommandItem& item = items[k];
    if (written[k].extension_id) {
      if (!item.is_extension || item.number != *written[k].extension_id) return false;
    } else if (item.is_extension || graph.text(*graph.word_at(item.number)) != written[k].word) {
      return false;
    }
  }
  return true;
}

// The written words split again at every byte that is neither a letter nor a
// digit, so that "LIGHT<tab>OFF" and "IT?" are compared as the words the
// recognizer hears. An extension stays one item.
struct AlignmentToken {
  std::string text;
  bool is_extension = false;
  std::set<WordId> words;  // an extension's value words
};

// Boot numbers beyond the word file are left out, and an extension without a table gets an empty
// set.
std::set<WordId> value_words(const WordGraph& graph, const CommandFile& file, std::uint16_t id) {
  std::set<WordId> words;
  if (const ValueTable* table = find_value_table(file, id)) {
    for (const ValueEntry& entry : table->entries) {
      if (auto word = graph.word_at(entry.boot_number)) words.insert(*word);
    }
  }
  return words;
}

std::vector<AlignmentToken> alignment_tokens(const WordGraph& graph, const CommandFile& file,
                                             const std::vector<WrittenItem>& items) {
  std::vector<AlignmentToken> tokens;
  for (const WrittenItem& item : items) {
    if (item.extension_id) {
      tokens.push_back({item.word, true, value_words(graph, file, *item.extension_id)});
      continue;
    }
    std::string current;
    for (char c : item.word) {
      // Apostrophes and hyphens stay inside a word, so "DON'T" is one token, while a lone "?"
      // gives none. The cast keeps isalnum() defined for bytes above 127.
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '-') {
        current += c;
      } else if (!current.empty()) {
        tokens.push_back({std::move(current), false, {}});
        // A moved-from string has unspecified content, so it is emptied before the next word.
        current.clear();
      }
    }
    if (!current.empty()) tokens.push_back({std::move(current), false, {}});
  }
  return tokens;
}

// Cost of hearing one word in place of another, in hundredths: the share of
// letters that differ.
int substitution_cost(const std::string& a, const std::string& b) {
  // At least 1, so that two empty words do not divide by zero.
  const std::size_t longer = std::max({a.size(), b.size(), std::size_t{1}});
  // One differing letter of five, as in LIGHT and NIGHT, costs 100 * 1 / 5 = 20; fractions are
  // dropped.
  return static_cast<int>(100 * edit_distance(a, b) / longer);
}

constexpr int kSkipCost = 100;  // a written word not heard, or a heard word not written

// A shortest-path search over (network position, written tokens used).
class NearestSentence {
 public:
  NearestSentence(WordGraph& graph, std::vector<AlignmentToken> tokens)
      : graph_(graph), tokens_(std::move(tokens)) {}

  std::optional<std::vector<WordId>> find() {
    push(graph_.start(), 0, 0, kNoParent, kNoWord);
    while (!queue_.empty()) {
      const auto [cost, node] = queue_.top();
      queue_.pop();
      // push() leaves the old queue entry in place when it finds a cheaper way to a node; such an
      // outdated entry is passed over here.
      if (cost != nodes_[node].cost) continue;
      // A copy, because push() may grow nodes_ and invalidate references into it.
      const Node current = nodes_[node];
      // No step has a negative cost, so the first complete sentence taken from the queue is the
      // cheapest.
      if (current.used == tokens_.size() && graph_.can_end(current.position)) return words_to(node);
      if (current.used < tokens_.size()) push(current.position, current.used + 1, cost + kSkipCost, node, kNoWord);
      for (const WordStep& step : graph_.steps(current.position)) relax(node, current, step);
    }
    return std::nullopt;
  }

 private:
  static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
  static constexpr WordId kNoWord = static_cast<WordId>(-1);
  struct Node {
    std::uint32_t position;
    std::size_t used;
    int cost;
    std::size_t parent;
    WordId word;  // heard on the way here, or kNoWord
  };

  void relax(std::size_t node, const Node& current, const WordStep& step) {
    if (graph_.text(step.word) == kSilenceWord) {
      // Silence costs nothing, uses no token and leaves no word in the result.
      push(step.state, current.used, current.cost, node, kNoWord);
      return;
    }
    push(step.state, current.used, current.cost + kSkipCost, node, step.word);
    if (current.used == tokens_.size()) return;
    const AlignmentToken& token = tokens_[current.used];
    if (token.is_extension) {
      // An extension is heard as one or more of the words of its value table.
      const int cost = token.words.count(step.word) ? 0 : kSkipCost;
      // The first push ends the extension with this word, the second keeps it open for another. A
      // word outside the value table costs as much as a skip.
      push(step.state, current.used + 1, current.cost + cost, node, step.word);
      push(step.state, current.used, current.cost + cost, node, step.word);
      return;
    }
    const int cost = substitution_cost(token.text, graph_.text(step.word));
    push(step.state, current.used + 1, current.cost + cost, node, step.word);
  }

  void push(std::uint32_t position, std::size_t used, int cost, std::size_t parent, WordId word) {
    auto [entry, added] = ids_.try_emplace({position, used}, nodes_.size());
    if (added) {
      nodes_.push_back({position, used, cost, parent, word});
    } else if (cost < nodes_[entry->second].cost) {
      // Overwritten in place, so the index stays valid for ids_ and for nodes that name it as
      // parent.
      nodes_[entry->second] = {position, used, cost, parent, word};
    } else {
      // An equal cost is dropped too, which keeps a loop of silence from being queued forever.
      return;
    }
    queue_.push({cost, entry->second});
  }

  std::vector<WordId> words_to(std::size_t node) const {
    std::vector<WordId> words;
    // The parents lead from the end back to the start, hence the reversal below.
    for (; node != kNoParent; node = nodes_[node].parent) {
      if (nodes_[node].word != kNoWord) words.push_back(nodes_[node].word);
    }
    std::reverse(words.begin(), words.end());
    return words;
  }

  WordGraph& graph_;
  std::vector<AlignmentToken> tokens_;
  std::vector<Node> nodes_;
  std::map<std::pair<std::uint32_t, std::size_t>, std::size_t> ids_;
  using Entry = std::pair<int, std::size_t>;
  // std::greater puts the lowest cost on top; equal costs are taken in order of node number.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
};

std::string written_text(const std::vector<WrittenItem>& items) {
  std::string text;
  for (const WrittenItem& item : items) text += (text.empty() ? "" : " ") + item.word;
  return text;
}

std::string held_text(const WordGraph& graph, const std::vector<CommandItem>& items) {
  return items.empty() ? "nothing" : items_text(graph, items);
}

}  // namespace

std::string nearest_heard_sentence(WordGraph& graph, const CommandFile& file,
                                   const std::vector<WrittenItem>& items) {
  const std::optional<std::vector<WordId>> words =
      NearestSentence(graph, alignment_tokens(graph, file, items)).find();
  if (!words) return "";
  std::string text;
  for (WordId word : *words) text += (text.empty() ? "" : " ") + graph.text(word);
  return text;
}

std::optional<std::string> find_unmatched(WordGraph& graph, const CommandFile& file,
                                          const std::vector<WrittenCommand>& commands) {
  for (const WrittenCommand& command : commands) {
    const std::optional<std::vector<CommandItem>> items = command_items(file, command.slot);
    bool readable = items.has_value();
    // Testing readable first keeps items from being dereferenced when the slot gave nothing.
    for (std::size_t k = 0; readable && k < items->size(); ++k) {
      readable = (*items)[k].is_extension || graph.word_at((*items)[k].number).has_value();
    }
    const std::string held = !items      ? "an extension that no record describes"
                             : !readable ? "words beyond the word file"
                                         : held_text(graph, *items);
    // Reported before any comparison: one slot cannot hold both sections, even if it matches this
    // one.
    if (command.repeated_key_line != 0) {
      return command.key + " (line " + to_string(command.repeated_key_line) +
             ") occurs twice: the command file holds only " + held + ", from line " +
             to_string(command.line);
    }
    if (readable && holds_as_written(graph, *items, command.items)) continue;
    const std::string heard = nearest_heard_sentence(graph, file, command.items);
    return command.key + " (line " + to_string(command.line) +
           ") would not be heard as written: the recognizer hears " +
           (heard.empty() ? "no sentence like " + written_text(command.items) : heard) +
           ", the command file holds " + held;
  }
  return std::nullopt;
}

}  // namespace vrz::proof
