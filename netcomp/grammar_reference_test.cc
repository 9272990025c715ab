// The grammar stage against a plain second reading of the grammar language
// and the word network (reference_grammar.h) on random grammars: rules used
// and unused, shared and duplicate names, references that cycle, optional
// groups, empty-headed alternatives, stray bytes and syntax errors.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "netcomp/compile_stages.h"
#include "netcomp/testing/reference_grammar.h"

namespace vrz::netcomp {
namespace {

// Writes a random grammar text from a seed. Rule names are drawn before the bodies, so that a body
// can refer to rules that come later; body, sequence and item then call each other, with a depth
// that falls by one at each group.
class GrammarMaker {
 public:
  explicit GrammarMaker(std::uint32_t seed) : random_(seed) {}

  std::string make() {
    // Zero to five rules; with none, the text is just the start declaration.
    const int rules = static_cast<int>(draw(6));
    names_.clear();
    for (int r = 0; r < rules; ++r) names_.push_back(rule_name(r));
    std::string text =
        "start(" + (names_.empty() || draw(20) == 0 ? rule_name(9) : names_[0]) + ").";
    text += blank();
    for (int r = 0; r < rules; ++r) {
      // Lets name_item tell later rules from earlier ones while this body is made.
      current_ = r;
      std::string name = names_[static_cast<std::size_t>(r)];
      // Only the rule's head changes; names_ keeps the drawn name, so references to it may find no
      // rule.
      if (r > 0 && draw(25) == 0) name = names_[0];  // a second start rule
      text += name + blank() + "--->" + blank() + body(3) + blank() + "." + blank();
    }
    // The text holds at least the start declaration, so the bound passed to draw is not zero. The
    // position can fall inside a name and split it.
    if (draw(15) == 0) text.insert(draw(static_cast<std::uint32_t>(text.size())), noise());
    return text;
  }

 private:
  // Gives 0 to n - 1; n must not be zero.
  std::uint32_t draw(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

  std::string rule_name(int r) {
    static const char* const kNames[] = {"_S", "_R", "_Q", "_P", "_O",
                                         "_N", "_M", "_L", "_K", "_X"};
    if (r > 0 && draw(30) == 0) return kNames[draw(static_cast<std::uint32_t>(r))];  // duplicate
    return kNames[r];
  }

  std::string blank() {
    // The empty entry matters before an arrow: "_S" followed directly by "--->" reads as the name
    // "_S---", which makes the grammar a syntax error. The digit is skipped by the lexer but still
    // ends a name.
    static const char* const kBlanks[] = {" ", " ", "\n", "\t", "  ", "\n  ", "", "1", "\r\n"};
    return kBlanks[draw(9)];
  }

  std::string noise() {
    static const char* const kNoise[] = {"|", ".", "(", ")", "[", "]", "--->", "start", "7",
                                         "#", "x--->a", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
    return std::string(" ") + kNoise[draw(12)] + " ";
  }

  std::string name_item() {
    // Mostly words; names of later rules (used), of earlier ones or of the
    // rule itself now and then (cycles and self references).
    if (!names_.empty() && draw(4) == 0) {
      const auto count = static_cast<std::uint32_t>(names_.size());
      if (draw(12) == 0) return names_[draw(count)];
      // With current_ 1 and four rules, later is 2 and the draw picks rule 2 or 3. The last rule
      // has no later one and falls through to a plain word.
      const auto later = static_cast<std::uint32_t>(current_ + 1);
      if (later < count) return names_[later + draw(count - later)];
    }
    static const char* const kWords[] = {"A", "B", "C", "D", "E", "LICHT-AN", "o'k", "_SIL"};
    return kWords[draw(8)];
  }

  std::string item(int depth) {
    // Depth 0 forces a name, which ends the recursion; starting from 3, groups nest at most three
    // deep.
    const std::uint32_t kind = depth > 0 ? draw(6) : 0;
    if (kind == 1) return "(" + blank() + body(depth - 1) + blank() + ")";
    if (kind == 2) return "[" + blank() + body(depth - 1) + blank() + "]";
    return name_item();
  }

  std::string sequence(int depth) {
    std::string text = item(depth);
    // The fixed space keeps two neighbouring names apart when the random blank is empty.
    for (std::uint32_t n = draw(3); n > 0; --n) text += " " + blank() + item(depth);
    return text;
  }

  std::string body(int depth) {
    std::string text = sequence(depth);
    for (std::uint32_t n = draw(3); n > 0; --n) text += blank() + "|" + blank() + sequence(depth);
    return text;
  }

  std::mt19937 random_;
  std::vector<std::string> names_;
  int current_ = 0;
};

// Puts a network into one string, so that a failed comparison prints both networks in full.
// Refused grammars compare equal whatever else the network holds.
std::string describe(const reference::WordNetwork& network) {
  if (!network.accepted) return "refused";
  std::ostringstream text;
  text << "words:";
  for (const std::string& word : network.words) text << " " << word;
  text << "\nnodes:";
  for (const auto& node : network.nodes) {
    text << " " << node.key << "/" << node.first_arc << (node.final ? "F" : "");
  }
  text << "\narcs:";
  for (const auto& arc : network.arcs) {
    text << " " << arc.from << ">" << arc.to << ":" << arc.word << "~" << arc.next_arc;
  }
  return text.str();
}

// Runs the engine's grammar stage and copies its result into the reference's types, so that both
// sides pass through the same describe.
reference::WordNetwork engine_network(const std::string& text, bool silence) {
  ParsedGrammar parsed;
  reference::WordNetwork network;
  network.accepted =
      parse_grammar_text(text, silence ? SilenceWord::kAdded : SilenceWord::kLeftOut, parsed) ==
      ParseResult::kParsed;
  if (!network.accepted) return network;
  network.words = parsed.network.words;
  for (const SentenceNode& node : parsed.network.sentence_nodes) {
    network.nodes.push_back({node.key, node.first_arc, node.final});
  }
  for (const WordArc& arc : parsed.network.arcs) {
    network.arcs.push_back({arc.from, arc.to, arc.word, arc.next_arc});
  }
  return network;
}

TEST(GrammarReference, RandomGrammarsGiveTheSameWordNetwork) {
  int accepted = 0;
  for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
    const std::string text = GrammarMaker(seed).make();
    // Every third seed leaves the silence word out, so both settings are compared.
    const bool silence = seed % 3 != 0;
    const std::string expected = describe(reference::build_word_network(text, silence));
    // Stops at the first difference and prints the seed and text needed to repeat it.
    ASSERT_EQ(describe(engine_network(text, silence)), expected) << "seed " << seed << "\n" << text;
    if (expected != "refused") ++accepted;
  }
  // Both outcomes are exercised.
  EXPECT_GT(accepted, 250);
  // Together the bounds demand at least 251 accepted and 101 refused grammars, so a change to the
  // generator's odds can fail here without any mismatch.
  EXPECT_LT(accepted, 900);
}

}  // namespace
}  // namespace vrz::netcomp
