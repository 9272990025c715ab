/*
 * list_sentences() builds a word graph from the network, an automaton from the graph and, when the
 * commands decoded, an ExpectedLanguage that supplies meanings. Lister then walks the automaton
 * once for each sentence length, so shorter sentences come first and a limit keeps the shortest.
 * format_sentence_listing() only lays out the finished listing and needs the same limit to word
 * its closing line.
 */
#include "config/config_syntax.h"
#include "inspect/sentence_list.h"

#include <limits>
#include <memory>
#include <sstream>

#include "proof/expected_language.h"
#include "inspect/network_check.h"
#include "inspect/word_automaton.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

// Longer sentences are counted but never listed. The bound also keeps the shift in walk() at 62 or
// less.
constexpr std::size_t kLongestListed = 63;

class Lister {
 public:
  Lister(const WordAutomaton& automaton, WordGraph& graph, ExpectedLanguage* expected,
         std::size_t limit, SentenceListing& listing)
      : automaton_(automaton), graph_(graph), expected_(expected), limit_(limit),
        listing_(listing) {}

  void list() {
    for (std::size_t length = 0; length <= kLongestListed && !full(); ++length) {
      walk(automaton_.start(), length, expected_ ? expected_->start() : 0);
    }
  }

 private:
  bool full() const { return limit_ != 0 && listing_.sentences.size() >= limit_; }

  // Lists the sentences that end after exactly `remaining` more words. words_ holds the path so
  // far, and each push is undone before the next edge or return. Without an expected language,
  // meaning is an unused 0.
  void walk(std::uint32_t state, std::size_t remaining, ExpectedLanguage::State meaning) {
    if (full()) return;
    if (remaining == 0) {
      if (!automaton_.states()[state].accepting) return;
      ListedSentence sentence;
      for (WordId word : words_) sentence.words.push_back(graph_.text(word));
      if (expected_) sentence.meaning = describe(expected_->match(meaning));
      listing_.sentences.push_back(std::move(sentence));
      return;
    }
    for (const WordAutomaton::Edge& edge : automaton_.states()[state].edges) {
      // Bit k of a target's mask says that a sentence can end k words after it. With 3 words to
      // go, an edge is followed only if bit 2 is set, which avoids dead ends.
      if ((automaton_.remaining_lengths()[edge.target] >> (remaining - 1) & 1) == 0) continue;
      words_.push_back(edge.word);
      walk(edge.target, remaining - 1, expected_ ? expected_->next(meaning, edge.word) : 0);
      words_.pop_back();
      if (full()) return;
    }
  }

  const WordAutomaton& automaton_;
  WordGraph& graph_;
  ExpectedLanguage* expected_;
  std::size_t limit_;
  SentenceListing& listing_;
  std::vector<WordId> words_;
};

}  // namespace

SentenceListing list_sentences(const Package& package, std::size_t limit,
                               std::size_t state_limit) {
  SentenceListing listing;
  // The network must be present and decoded before this call; neither is tested here. A missing
  // word file is replaced by an empty list.
  WordGraph graph(package.network->value(), package.words ? *package.words : std::vector<std::string>{});
  WordAutomaton automaton(graph, state_limit);
  listing.complete = automaton.complete();
  if (automaton.empty()) return listing;
  listing.infinite = automaton.has_cycle();
  listing.count = automaton.count();
  std::unique_ptr<ExpectedLanguage> expected;
  if (package.commands && package.commands->ok()) {
    expected = std::make_unique<ExpectedLanguage>(package.commands->value(), graph,
                                                  stabilizer_word_list());
  }
  // A cyclic network without a limit would be listed up to the length bound, so only the flags and
  // count are returned.
  if (listing.infinite && limit == 0) return listing;
  Lister(automaton, graph, expected.get(), limit, listing).list();
  return listing;
}

std::string format_sentence_listing(const SentenceListing& listing, std::size_t limit) {
  std::ostringstream out;
  std::size_t width = 0;
  std::vector<std::string> lines;
  for (const ListedSentence& sentence : listing.sentences) {
    std::string text;
    for (const std::string& word : sentence.words) text += (text.empty() ? "" : " ") + word;
    if (text.empty()) text = "(silence)";
    width = std::max(width, text.size());
    lines.push_back(text);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out << lines[i];
    if (!listing.sentences[i].meaning.empty()) {
      // Meanings line up three columns after the longest sentence, which is why all texts are
      // measured first: with width 12, a text of 4 gets 11 blanks.
      out << std::string(width - lines[i].size() + 3, ' ') << listing.sentences[i].meaning;
    }
    out << "\n";
  }
  // The largest value is read as "at least this many", so it is tested before the exact counts
  // below.
  const bool many = listing.count == std::numeric_limits<std::uint64_t>::max();
  if (!listing.complete) {
    out << "The network is too large to follow to its end; the sentences above are some of them.\n";
  } else if (listing.infinite) {
    out << "Infinitely many sentences: a word sequence can repeat."
        << (limit == 0 ? " Give --limit to list the first ones." : "") << "\n";
  } else if (many) {
    out << std::numeric_limits<std::uint64_t>::max() << " sentences or more.\n";
  } else if (listing.sentences.size() < listing.count) {
    out << listing.sentences.size() << " of " << listing.count << " sentences.\n";
  } else {
    out << listing.count << (listing.count == 1 ? " sentence.\n" : " sentences.\n");
  }
  return out.str();
}

}  // namespace vrz::inspect
