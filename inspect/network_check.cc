#include "inspect/network_check.h"

#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "driver/run_context.h"
#include "inspect/expected_language.h"
#include "inspect/package_consistency.h"
#include "inspect/package_format.h"
#include "inspect/word_graph.h"

namespace vrz::inspect {
namespace {

using std::to_string;

std::string quoted_words(const WordGraph& graph, const std::vector<WordId>& words) {
  std::string text;
  for (WordId word : words) text += (text.empty() ? "" : " ") + graph.text(word);
  return "\"" + text + "\"";
}

std::string item_text(const WordGraph& graph, const CommandItem& item) {
  if (item.is_extension) return "<extension " + to_string(item.number) + ">";
  return graph.text(*graph.word_at(item.number));
}

std::string command_text(const WordGraph& graph, const ExpectedCommand& command) {
  std::string text;
  for (const CommandItem& item : command.items) text += (text.empty() ? "" : " ") + item_text(graph, item);
  return "command " + to_string(command.slot + 1) + " \"" + text + "\"";
}

// (c) Every state is reached from the start record and leads to the final record.
std::optional<std::string> find_dead_state(const NetworkFile& network, const WordGraph& graph) {
  const std::size_t states = network.states.size();
  std::vector<bool> reached(states, false), ends(states, false);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t entry : graph.next_states(graph.start())) {
    if (!reached[entry]) { reached[entry] = true; queue.push_back(entry); }
  }
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t next : graph.next_states(s)) {
      if (!reached[next]) { reached[next] = true; queue.push_back(next); }
    }
  }
  for (std::uint16_t final_state : network.final_states) {
    if (!ends[final_state]) { ends[final_state] = true; queue.push_back(final_state); }
  }
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t before : graph.previous_states(s)) {
      if (!ends[before]) { ends[before] = true; queue.push_back(before); }
    }
  }
  // The cause first: a state that leads nowhere, then one that leads only to
  // such states, then one the start record never reaches.
  const auto describe_state = [&](std::uint32_t s) {
    const NetworkState& state = network.states[s];
    std::string name = "state " + to_string(s) + " (triphone " + to_string(state.triphone);
    if (auto word = graph.heard(s)) name += ", ends " + graph.text(*word);
    return name + ")";
  };
  std::size_t dead = 0;
  std::optional<std::string> first;
  for (int pass = 0; pass < 3; ++pass) {
    for (std::uint32_t s = 0; s < states && !first; ++s) {
      const bool leads_nowhere = network.states[s].successors.empty();
      if (pass == 0 && reached[s] && !ends[s] && leads_nowhere) {
        first = describe_state(s) + " never leads to a final state (it has no successor)";
      } else if (pass == 1 && reached[s] && !ends[s]) {
        first = describe_state(s) + " never leads to a final state";
      } else if (pass == 2 && !reached[s]) {
        first = describe_state(s) + " is never reached from the start record";
      }
    }
  }
  for (std::uint32_t s = 0; s < states; ++s) dead += reached[s] && ends[s] ? 0 : 1;
  if (first && dead > 1) *first += " (" + to_string(dead) + " dead states in all)";
  return first;
}

// (a) for one magic word or variant: heard on its own as a whole sentence.
bool hears_alone(WordGraph& graph, WordId word) {
  for (const WordStep& step : graph.steps(graph.start())) {
    if (step.word == word && graph.can_end(step.state)) return true;
  }
  return false;
}

// (a) for one command: some sentence of the network is the command, and each
// value word of each of its extensions is heard in the extension's place.
class CommandWalk {
 public:
  CommandWalk(WordGraph& graph, const ExpectedLanguage& expected, const ExpectedCommand& command,
              const CommandFile& file)
      : graph_(graph), expected_(expected), command_(command), file_(file) {}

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

  bool complete(std::size_t place) const {
    return place == 2 * items() || (place % 2 == 1 && place / 2 + 1 == items());
  }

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
      const Node node = nodes_[from];
      furthest_ = std::max(furthest_, node.place);
      if (complete(node.place) && graph_.can_end(node.position)) accepting_.push_back(from);
      for (const WordStep& step : graph_.steps(node.position)) {
        places.clear();
        moves(node.place, step.word, places);
        for (std::size_t place : places) {
          const std::size_t to = node_of(step.state, place);
          edges_back_[to].push_back({from, step.word});
        }
      }
    }
  }

  std::string progress() const {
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
    std::vector<bool> useful(nodes_.size(), false);
    std::deque<std::size_t> queue(accepting_.begin(), accepting_.end());
    for (std::size_t n : accepting_) useful[n] = true;
    std::map<std::size_t, std::set<WordId>> heard;  // item k to words
    while (!queue.empty()) {
      const std::size_t to = queue.front();
      queue.pop_front();
      for (const auto& [from, word] : edges_back_[to]) {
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

std::optional<std::string> find_unheard(WordGraph& graph, ExpectedLanguage& expected,
                                        const CommandFile& file) {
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
    if (auto failure = CommandWalk(graph, expected, command, file).failure()) return failure;
  }
  return std::nullopt;
}

// (b) The shortest sentence of the network that the command file does not expect.
std::optional<std::string> find_unexpected(WordGraph& graph, ExpectedLanguage& expected) {
  struct Visit {
    std::uint32_t position;
    ExpectedLanguage::State state;
    std::size_t parent;
    WordId word;
  };
  std::vector<Visit> visits{{graph.start(), expected.start(), 0, 0}};
  std::map<std::pair<std::uint32_t, ExpectedLanguage::State>, bool> seen{{{graph.start(), expected.start()}, true}};
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const Visit visit = visits[i];
    if (graph.can_end(visit.position) && expected.match(visit.state).kind == SentenceKind::kNone) {
      std::vector<WordId> words;
      for (std::size_t v = i; v != 0; v = visits[v].parent) words.insert(words.begin(), visits[v].word);
      if (words.empty()) return std::string("the network accepts a sentence without a word");
      return quoted_words(graph, words) +
             " is heard, but it is neither a magic word nor a command";
    }
    for (const WordStep& step : graph.steps(visit.position)) {
      const ExpectedLanguage::State next = expected.next(visit.state, step.word);
      if (seen.emplace(std::make_pair(step.state, next), true).second) {
        visits.push_back({step.state, next, i, step.word});
      }
    }
  }
  return std::nullopt;
}

template <class T>
bool require(const PackageFile<T>& file, std::string_view name, CheckResult& result) {
  if (!file) {
    result.readable = false;
    result.failures.push_back({"files", std::string(name) + " is missing"});
  } else if (!file->ok()) {
    result.readable = false;
    result.failures.push_back({"files", file->error().message()});
  }
  return result.readable;
}

}  // namespace

const std::vector<std::string>& default_stabilizer_words() {
  static const std::vector<std::string> words = [] {
    const RunContext defaults;
    return std::vector<std::string>(defaults.stabilizer_words.begin(), defaults.stabilizer_words.end());
  }();
  return words;
}

CheckResult check_package(const Package& package, const std::vector<std::string>& stabilizer_words) {
  CheckResult result;
  require(package.network, kNetworkFile, result);
  require(package.commands, kCommandFile, result);
  if (!package.words) {
    result.readable = false;
    result.failures.push_back({"files", std::string(kWordFile) + " is missing"});
  }
  if (!result.readable) return result;
  for (const DecodeError& error : decode_errors(package)) {
    result.failures.push_back({"files", error.message()});
  }
  for (const std::string& disagreement : find_disagreements(package)) {
    result.failures.push_back({"files", disagreement});
  }

  const NetworkFile& network = package.network->value();
  const CommandFile& file = package.commands->value();
  WordGraph graph(network, *package.words);
  ExpectedLanguage expected(file, graph, stabilizer_words);
  for (const std::string& problem : expected.problems()) result.failures.push_back({"files", problem});
  result.states = network.states.size();
  result.entry_words = expected.magic_words().size() + expected.variants().size();
  result.commands = expected.commands().size();

  if (auto unheard = find_unheard(graph, expected, file)) {
    result.failures.push_back({"(a) heard", *unheard});
  }
  if (auto unexpected = find_unexpected(graph, expected)) {
    result.failures.push_back({"(b) expected", *unexpected});
  }
  if (auto dead = find_dead_state(network, graph)) {
    result.failures.push_back({"(c) dead state", *dead});
  }
  return result;
}

std::string format_check_result(const std::string& package_dir, const CheckResult& result) {
  std::ostringstream out;
  if (result.holds()) {
    out << package_dir << ": the package holds together (" << result.states << " states, "
        << result.entry_words << " magic words and variants, " << result.commands
        << " commands)\n";
    return out.str();
  }
  out << package_dir << ": the package does not hold together\n";
  std::set<std::string> shown;
  for (const CheckFailure& failure : result.failures) {
    // The first counter-example of each property.
    if (!shown.insert(failure.property).second) continue;
    out << "  " << failure.property << ": " << failure.example << "\n";
  }
  return out.str();
}

}  // namespace vrz::inspect
