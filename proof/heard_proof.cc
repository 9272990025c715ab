/*
 * Compares a word graph with the expected sentences and describes the first thing it does not
 * hear. Magic words and variants need one step from the start to a state where a sentence can end.
 * For each command, a breadth-first walk follows the graph and the command's items together; a
 * backward pass from the accepting pairs then collects the words that can stand in each extension.
 * The text helpers build the names used in the messages.
 */
#include "proof/heard_proof.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace vrz::proof {

using std::to_string;

// Precondition: word_at must know the number of a plain item, since its result is dereferenced
// here.
std::string item_text(const WordGraph& graph, const CommandItem& item) {
  if (item.is_extension) return "<extension " + to_string(item.number) + ">";
  return graph.text(*graph.word_at(item.number));
}

std::string items_text(const WordGraph& graph, const std::vector<CommandItem>& items) {
  std::string text;
  for (const CommandItem& item : items) text += (text.empty() ? "" : " ") + item_text(graph, item);
  return text;
}

std::string command_text(const WordGraph& graph, const ExpectedCommand& command) {
  return "command " + to_string(command.slot + 1) + " \"" + items_text(graph, command.items) + "\"";
}

// A step with the right word into a state that cannot end does not settle the answer, as another
// step may carry the same word to a state that can.
bool hears_alone(WordGraph& graph, WordId word) {
  for (const WordStep& step : graph.steps(graph.start())) {
    if (step.word == word && graph.can_end(step.state)) return true;
  }
  return false;
}

namespace {

// (a) for one command: some sentence of the network is the command, and each
// value word of each of its extensions is heard in the extension's place.
class CommandWalk {
 public:
  CommandWalk(WordGraph& graph, const ExpectedLanguage& expected, const ExpectedCommand& command,
              const CommandFile& file)
      : graph_(graph), expected_(expected), command_(command), file_(file) {}

  // Call this once per object, because walk() adds to the member tables. Extension words are
  // checked only when some sentence matches the whole command.
  std::optional<std::string> failure() {
    walk();
    const std::string name = command_text(graph_, command_);
    if (accepting_.empty()) return name + " is never heard: " + progress();
    return missing_extension_word(name);
  }

 private:
  // Positions in the command: 2k before item k, 2k + 1 inside extension item k.
  struct Node {
    std::uint32_t position;
    std::size_t place;
  };

  std::size_t items() const { return command_.items.size(); }

  // Adds each place that the word can lead to. For VOLUME <extension 256>, VOLUME leads from 0 to
  // 2, a word of the extension from 2 to 3, and further ones stay at 3. An extension thus takes at
  // least one word. From inside it the word may also start the next item, so two places can
  // result; that call gets an even place and goes no deeper.
  void moves(std::size_t place, WordId word, std::vector<std::size_t>& out) const {
    const std::size_t k = place / 2;
    if (place % 2 == 1) {
      if (expected_.is_extension_word(command_.items[k].number, word)) out.push_back(place);
      moves(2 * (k + 1), word, out);
      return;
    }
    if (k >= items()) return;
    const CommandItem& item = command_.items[k];
    if (item.is_extension) {
      if (expected_.is_extension_word(item.number, word)) out.push_back(place + 1);
    } else if (graph_.word_at(item.number) == word) {
      out.push_back(place + 2);
    }
  }

  // The end lies either after the last item or inside it when it is an extension: for two items,
  // place 4 or place 3.
  bool complete(std::size_t place) const {
    return place == 2 * items() || (place % 2 == 1 && place / 2 + 1 == items());
  }

  // Each pair of graph position and place gets one index, shared by nodes_ and edges_back_, and is
  // queued once. This ends the walk even when the graph has loops.
  std::size_t node_of(std::uint32_t position, std::size_t place) {
    auto [entry, added] = ids_.try_emplace({position, place}, nodes_.size());
    if (added) {
      nodes_.push_back({position, place});
      edges_back_.emplace_back();
      queue_.push_back(entry->second);
    }
    return entry->second;
  }

  void walk() {
    node_of(graph_.start(), 0);
    std::vector<std::size_t> places;
    while (!queue_.empty()) {
      const std::size_t from = queue_.front();
      queue_.pop_front();
      // This is a copy because node_of may grow nodes_ and move its elements.
      const Node node = nodes_[from];
      furthest_ = std::max(furthest_, node.place);
      if (complete(node.place) && graph_.can_end(node.position)) accepting_.push_back(from);
      for (const WordStep& step : graph_.steps(node.position)) {
        places.clear();
        moves(node.place, step.word, places);
        for (std::size_t place : places) {
          const std::size_t to = node_of(step.state, place);
          // The edge is recorded even if the target was known before, since the backward pass
          // needs every way into a node.
          edges_back_[to].push_back({from, step.word});
        }
      }
    }
  }

  std::string progress() const {
    // Rounding up counts an extension as heard once the walk is inside it: place 2 gives 1 item,
    // places 3 and 4 give 2.
    const std::size_t done = (furthest_ + 1) / 2;
    if (done == items()) return "the network hears all of it but never ends the sentence there";
    const std::string next = item_text(graph_, command_.items[done]);
    if (done == 0) return "no sentence of the network starts with " + next;
    std::string heard;
    for (std::size_t k = 0; k < done; ++k) heard += (k ? " " : "") + item_text(graph_, command_.items[k]);
    return "the network hears \"" + heard + "\" but never " + next + " after it";
  }

  // Words heard inside each extension item on the way to a sentence end.
  std::optional<std::string> missing_extension_word(const std::string& name) {
    // Going backward from the accepting nodes leaves out words after which the command can no
    // longer be completed.
    std::vector<bool> useful(nodes_.size(), false);
    std::deque<std::size_t> queue(accepting_.begin(), accepting_.end());
    for (std::size_t n : accepting_) useful[n] = true;
    std::map<std::size_t, std::set<WordId>> heard;  // item k to words
    while (!queue.empty()) {
      const std::size_t to = queue.front();
      queue.pop_front();
      for (const auto& [from, word] : edges_back_[to]) {
        // An odd target means that the word entered extension item k or continued it, so it counts
        // as heard there.
        if (nodes_[to].place % 2 == 1) heard[nodes_[to].place / 2].insert(word);
        if (!useful[from]) { useful[from] = true; queue.push_back(from); }
      }
    }
    for (std::size_t k = 0; k < items(); ++k) {
      const CommandItem& item = command_.items[k];
      if (!item.is_extension) continue;
      const ValueTable* table = find_value_table(file_, item.number);
      if (table == nullptr) continue;
      for (const ValueEntry& entry : table->entries) {
        auto word = graph_.word_at(entry.boot_number);
        // A table entry whose number the graph does not know is passed over. If nothing was
        // recorded for item k, the lookup yields an empty set and the first known entry is
        // reported.
        if (word && !heard[k].count(*word)) {
          return name + " is never heard with " + graph_.text(*word) + " in place of " +
                 item_text(graph_, item);
        }
      }
    }
    return std::nullopt;
  }

  WordGraph& graph_;
  const ExpectedLanguage& expected_;
  const ExpectedCommand& command_;
  const CommandFile& file_;
  std::vector<Node> nodes_;
  std::map<std::pair<std::uint32_t, std::size_t>, std::size_t> ids_;
  std::vector<std::vector<std::pair<std::size_t, WordId>>> edges_back_;
  std::deque<std::size_t> queue_;
  std::vector<std::size_t> accepting_;
  std::size_t furthest_ = 0;
};

}  // namespace

// The order of the checks decides which failure is reported when there are several: absent magic
// words, then magic words, variants and commands.
std::optional<std::string> find_unheard(WordGraph& graph, const ExpectedLanguage& expected,
                                        const CommandFile& file) {
  if (!expected.absent_magic_words().empty()) {
    return "magic word " + to_string(expected.absent_magic_words().front() + 1) +
           " is absent from the word file";
  }
  if (expected.magic_words().empty()) return "the command file names no magic word";
  for (WordId word : expected.magic_words()) {
    if (!hears_alone(graph, word)) return "magic word " + graph.text(word) + " is never heard on its own";
  }
  for (WordId word : expected.variants()) {
    if (!hears_alone(graph, word)) {
      return "magic word variant " + graph.text(word) + " is never heard on its own";
    }
  }
  for (const ExpectedCommand& command : expected.commands()) {
    // Every command gets a new walk, so no places or edges carry over from the one before.
    if (auto failure = CommandWalk(graph, expected, command, file).failure()) return failure;
  }
  return std::nullopt;
}

}  // namespace vrz::proof
