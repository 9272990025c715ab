/*
 * Judges a loaded package by comparing two views of it: a word graph built from the network file
 * and the language expected from the command file. check_package first makes sure that the
 * network, the command file and the word list can be used, and stops there if not, because both
 * views are built from them. It then runs three independent searches, for an expected sentence
 * that is not heard, a heard sentence that is not expected, and a state that is no part of any
 * sentence. Findings gather in one CheckResult, failures apart from warnings, which
 * format_check_result turns into text.
 */
#include "config/config_syntax.h"
#include "inspect/network_check.h"
#include "proof/heard_proof.h"

#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "proof/expected_language.h"
#include "proof/package_consistency.h"
#include "proof/package_format.h"
#include "proof/shared_wording.h"
#include "proof/word_graph.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

using std::to_string;

std::string words_text(const WordGraph& graph, const std::vector<WordId>& words) {
  std::string text;
  for (WordId word : words) text += (text.empty() ? "" : " ") + graph.text(word);
  return text;
}

std::string quoted_words(const WordGraph& graph, const std::vector<WordId>& words) {
  return "\"" + words_text(graph, words) + "\"";
}

// (c) Every state is reached from the start record and leads to the final record.
std::optional<std::string> find_dead_state(const NetworkFile& network, const WordGraph& graph) {
  // Two floods over the states decide this: one forward from the start record, one backward from
  // the final states. A state is alive when both reach it. State numbers index these vectors
  // directly, so each one in the network has to be below states.size().
  const std::size_t states = network.states.size();
  std::vector<bool> reached(states, false), ends(states, false);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t entry : graph.next_states(graph.start())) {
    // A state is marked when it is queued, not when it is taken out, so it enters the queue once
    // and loops in the network cannot keep the flood going.
    if (!reached[entry]) { reached[entry] = true; queue.push_back(entry); }
  }
  while (!queue.empty()) {
    const std::uint32_t s = queue.front();
    queue.pop_front();
    for (std::uint32_t next : graph.next_states(s)) {
      if (!reached[next]) { reached[next] = true; queue.push_back(next); }
    }
  }
  // The forward flood has emptied the queue, so the backward one can use it again.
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
  // The outer loop runs over causes, the inner one over states, so a better explanation wins over
  // a lower state number. If state 8 lost its successors and state 7 is thereby cut off, pass 0
  // names state 8, though 7 comes first.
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
  // A state counts once even when it lacks both marks.
  for (std::uint32_t s = 0; s < states; ++s) dead += reached[s] && ends[s] ? 0 : 1;
  if (first && dead > 1) *first += " (" + to_string(dead) + " dead states in all)";
  return first;
}

// (b) The shortest sentence of the network that the command file does not expect.
// Fuzzy values from here on make the grammar accept more variants than a
// variant group holds; the compiler has always made them heard.
constexpr std::int16_t kFirstFuzzyBeyondGroups = 6;

// Walks the network and the expected language in step, breadth first, over pairs of a network
// position and an expectation state. An object serves one search, since find_unexpected does not
// clear what an earlier call left. The graph, the expected language and the warning list belong to
// the caller and must outlive it.
class SentenceSearch {
 public:
  SentenceSearch(WordGraph& graph, ExpectedLanguage& expected, std::int16_t fuzzy,
                 std::vector<CheckFailure>& warnings)
      : graph_(graph), expected_(expected), fuzzy_(fuzzy), warnings_(warnings) {}

  // The shortest sentence of the network that the command file does not
  // expect; on the way, warnings for what is expected but may surprise.
  std::optional<std::string> find_unexpected() {
    // The root is entry 0. Its parent and word are placeholders that words_to does not read,
    // because it stops on reaching index 0.
    visits_.push_back({graph_.start(), expected_.start(), 0, 0});
    seen_.insert({graph_.start(), expected_.start()});
    // visits_ is both the queue and the record of how each pair was reached, so it grows while
    // this loop runs and entries are not removed. Entries stand in order of length, which makes
    // the first failure a shortest one.
    for (std::size_t i = 0; i < visits_.size(); ++i) {
      // A copy, because push_back below may move the vector's entries while the visit is still in
      // use.
      const Visit visit = visits_[i];
      if (graph_.can_end(visit.position)) {
        if (auto failure = judge_sentence(i)) return failure;
      }
      for (const WordStep& step : graph_.steps(visit.position)) {
        const ExpectedLanguage::State next = expected_.next(visit.state, step.word);
        // Each pair is visited once, which ends the walk even when the network repeats words
        // without limit. The path kept for a pair is the first one found, so it is a shortest.
        if (seen_.insert({step.state, next}).second) visits_.push_back({step.state, next, i, step.word});
      }
    }
    return std::nullopt;
  }

 private:
  // One pair reached by the walk, with the index in visits_ of the pair before it and the word
  // that led from there to here.
  struct Visit {
    std::uint32_t position;
    ExpectedLanguage::State state;
    std::size_t parent;
    WordId word;
  };

  std::vector<WordId> words_to(std::size_t i) const {
    std::vector<WordId> words;
    // Follows the parents back to the root and puts each word in front, so the last word is found
    // first but the result reads in spoken order. For the root it is empty.
    for (std::size_t v = i; v != 0; v = visits_[v].parent) words.insert(words.begin(), visits_[v].word);
    return words;
  }

  // Returns a text when the sentence ending at visit i is a failure. Warnings go straight to
  // warnings_ and let the search go on.
  std::optional<std::string> judge_sentence(std::size_t i) {
    const ExpectedLanguage::State state = visits_[i].state;
    const std::vector<std::size_t> commands = expected_.matched_commands(state);
    // The set of matching commands is the key, so commands that share many sentences are reported
    // once, with the first sentence found.
    if (commands.size() > 1 && shared_.insert(commands).second) {
      std::vector<std::size_t> numbers;
      // Slots count from 0, commands in messages from 1: slots 0 and 5 are shown as commands 1 and
      // 6.
      for (std::size_t slot : commands) numbers.push_back(slot + 1);
      warnings_.push_back({"shared sentence", shared_sentence_text(words_text(graph_, words_to(i)), numbers)});
    }
    if (expected_.match(state).kind != SentenceKind::kNone) return std::nullopt;
    const std::vector<WordId> words = words_to(i);
    if (words.empty()) return std::string("the network accepts a sentence without a word");
    // With fuzzy value 5 an unexpected single word is a failure; from 6 on it is a warning and the
    // search continues. Longer sentences fail at any fuzzy value.
    if (words.size() == 1 && fuzzy_ >= kFirstFuzzyBeyondGroups) {
      warnings_.push_back({"extra variant", quoted_words(graph_, words) +
                                                " is heard on its own: fuzzy value " +
                                                to_string(fuzzy_) +
                                                " adds variants beyond the five of a variant group"});
      return std::nullopt;
    }
    return quoted_words(graph_, words) + " is heard, but it is neither a magic word nor a command";
  }

  WordGraph& graph_;
  ExpectedLanguage& expected_;
  std::int16_t fuzzy_;
  std::vector<CheckFailure>& warnings_;
  std::vector<Visit> visits_;
  std::set<std::pair<std::uint32_t, ExpectedLanguage::State>> seen_;
  std::set<std::vector<std::size_t>> shared_;
};

// Records a file that is missing or does not decode. The return value is the state of the whole
// result, so it stays false after an earlier file has failed.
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

CheckResult check_package(const Package& package, const std::vector<std::string>& stabilizer_words) {
  CheckResult result;
  require(package.network, kNetworkFile, result);
  require(package.commands, kCommandFile, result);
  if (!package.words) {
    result.readable = false;
    result.failures.push_back({"files", std::string(kWordFile) + " is missing"});
  }
  // Stops only after all three files were looked at, so each unusable one is recorded. The value()
  // calls below rely on this return.
  if (!result.readable) return result;
  // The network and the command file have decoded by now, so these errors concern other files.
  // They fail the package but do not stop the searches.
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
  // The counts are filled in before the searches, so they are there for a package that fails as
  // well. One magic word with three variants gives 4 entry words.
  result.states = network.states.size();
  result.entry_words = expected.magic_words().size() + expected.variants().size();
  result.commands = expected.commands().size();

  // Each search runs whatever the others find, so one fault in the network can show under several
  // properties.
  if (auto unheard = find_unheard(graph, expected, file)) {
    result.failures.push_back({"(a) heard", *unheard});
  }
  // Warnings are written into the result during the search. A failure ends the search, so the
  // warnings are then those met up to that point.
  if (auto unexpected = SentenceSearch(graph, expected, file.fuzzy, result.warnings).find_unexpected()) {
    result.failures.push_back({"(b) expected", *unexpected});
  }
  if (auto dead = find_dead_state(network, graph)) {
    result.failures.push_back({"(c) dead state", *dead});
  }
  return result;
}

// Warnings are printed just for a package that holds; otherwise the text is confined to the
// failures.
std::string format_check_result(const std::string& package_dir, const CheckResult& result) {
  std::ostringstream out;
  if (result.holds()) {
    out << package_dir << ": the package holds together (" << result.states << " states, "
        << result.entry_words << " magic words and variants, " << result.commands
        << " commands)\n";
    for (const CheckFailure& warning : result.warnings) {
      out << "  warning: " << warning.property << ": " << warning.example << "\n";
    }
    return out.str();
  }
  out << package_dir << ": the package does not hold together\n";
  // The files property can have many failures, while each search adds at most one. Remembering the
  // names already shown keeps the text to one line per property, in the order they were recorded.
  std::set<std::string> shown;
  for (const CheckFailure& failure : result.failures) {
    // The first counter-example of each property.
    if (!shown.insert(failure.property).second) continue;
    out << "  " << failure.property << ": " << failure.example << "\n";
  }
  return out.str();
}

}  // namespace vrz::inspect
