#include "netcomp/finish_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netcomp/compile_stages.h"

namespace vrz::netcomp {
namespace {

// Parses text with the silence word when silence is non-zero.
ParseResult parse(ParsedGrammar& parsed, const std::string& text, int silence) {
  return parse_grammar_text(text, silence != 0 ? SilenceWord::kAdded : SilenceWord::kLeftOut,
                            parsed);
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// The word network in four lines:
//   words: the word table in order
//   nodes: each sentence node as number=key ("-" an empty-named key node,
//          "end" the sentence end), "*" when final
//   arcs:  each arc as from>to:word, in number order
//   lists: each sentence node's arc list, number[arc numbers]
std::string network_of(const ParsedGrammar& parsed) {
  const WordNetwork& network = parsed.network;
  std::string words = "words:";
  for (const std::string& word : network.words) words += " " + word;
  std::string nodes = "nodes:";
  std::string lists = "lists:";
  for (std::size_t s = 0; s < network.sentence_nodes.size(); ++s) {
    const SentenceNode& node = network.sentence_nodes[s];
    std::string key = "end";
    if (node.key >= 0) {
      const std::string& name = *parsed.grammar.node(node.key).name;
      key = name.empty() ? "-" : name;
    }
    nodes += " " + std::to_string(s + 1) + "=" + key + (node.final != 0 ? "*" : "");
    lists += " " + std::to_string(s + 1) + "[";
    for (std::int32_t arc = node.first_arc; arc != 0;
         arc = network.arcs[static_cast<std::size_t>(arc - 1)].next_arc) {
      lists += (lists.back() == '[' ? "" : " ") + std::to_string(arc);
    }
    lists += "]";
  }
  std::string arcs = "arcs:";
  for (const WordArc& arc : network.arcs) {
    arcs += " " + std::to_string(arc.from) + ">" + std::to_string(arc.to) + ":" +
            network.words[static_cast<std::size_t>(arc.word - 2)];
  }
  return words + "\n" + nodes + "\n" + arcs + "\n" + lists;
}

struct NetworkCase {
  std::string name;
  std::string text;
  int silence;
  std::string network;
};

// The grammar the front end writes for the configuration of eight lines
// (magic word COMPUTER with the variants V6, V5, V4; commands LICHT AN,
// LICHT AUS and MUSIK), with and without the optimizer.
const std::string kFrontEndFrame = join_lines({
    "start( _Entry ).",
    "_Entry   ---> (COMPUTER | V6 | V5 | V4 | MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) | _KO .",
    "_EXITS ---> ( MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) .",
    "_KO   ---> (",
});
// Digits are no name characters: V6, V5 and V4 all read as the word V.
const std::string kFrontEndWords =
    "words: _SIL COMPUTER V MIRANDOL PARLOVERSUM UNTERHALTUNG LICHT AN AUS MUSIK";

TEST(FinishGrammar, BuildsTheWordNetwork) {
  const NetworkCase cases[] = {
      {"no rules", "start(x).", 1, "words: _SIL\nnodes: 1=end*\narcs:\nlists: 1[]"},
      {"no rules, no silence", "start(x).", 0, "words:\nnodes: 1=end*\narcs:\nlists: 1[]"},
      {"optional group",
       "start(x). x ---> [ a | b ] c .", 1,
       "words: _SIL c a b\n"
       "nodes: 1=- 2=end* 3=c\n"
       "arcs: 1>2:c 3>2:c 1>3:a 1>3:b\n"
       "lists: 1[4 3 1] 2[] 3[2]"},
      {"inlined rule",
       join_lines({"start( _Entry ).", "_Entry ---> ( A B ) | _KO .", "_KO ---> ( C ) ."}), 1,
       "words: _SIL A B C\n"
       "nodes: 1=A 2=end* 3=B\n"
       "arcs: 1>3:A 3>2:B 1>2:C\n"
       "lists: 1[3 1] 2[] 3[2]"},
      {"reference inside a sequence",
       "start(x). x ---> p y q . y ---> a | b .", 0,
       "words: p a q b\n"
       "nodes: 1=p 2=end* 3=a 4=q\n"
       "arcs: 1>3:p 3>4:a 4>2:q 3>4:b\n"
       "lists: 1[1] 2[] 3[4 2] 4[3]"},
      {"reference followed by alternatives",
       "start(x). x ---> y | c . y ---> a b .", 0,
       "words: a b c\n"
       "nodes: 1=a 2=end* 3=b\n"
       "arcs: 1>3:a 3>2:b 1>2:c\n"
       "lists: 1[3 1] 2[] 3[2]"},
      // Each reference gets a copy of its own; within a copy, nodes shared in
      // the rule stay shared.
      {"rule used twice",
       "start(x). x ---> y y . y ---> [ a ] b .", 0,
       "words: b a\n"
       "nodes: 1=- 2=end* 3=b 4=- 5=b\n"
       "arcs: 1>4:b 3>4:b 4>2:b 5>2:b 4>5:a 1>3:a\n"
       "lists: 1[6 1] 2[] 3[2] 4[5 3] 5[4]"},
      {"earlier of two rules with one name",
       "start(x). x ---> y . y ---> a . y ---> b .", 1,
       "words: _SIL a\nnodes: 1=a 2=end*\narcs: 1>2:a\nlists: 1[1] 2[]"},
      {"unused rule gives no words",
       "start(x). x ---> a . u ---> b .", 1,
       "words: _SIL a\nnodes: 1=a 2=end*\narcs: 1>2:a\nlists: 1[1] 2[]"},
      {"silence word named in the grammar",
       "start(x). x ---> a _SIL .", 1,
       "words: _SIL a\nnodes: 1=a 2=end* 3=_SIL\narcs: 1>3:a 3>2:_SIL\nlists: 1[1] 2[] 3[2]"},
      {"front end, optimizer",
       kFrontEndFrame + "\n" +
           join_lines({"     LICHT [  AN |  AUS | _EXITS  ] | ", "     MUSIK )."}),
       1,
       kFrontEndWords + "\n"
       "nodes: 1=COMPUTER 2=end* 3=-*\n"
       "arcs: 1>2:COMPUTER 1>2:V 1>2:V 1>2:V 1>2:MIRANDOL 1>2:PARLOVERSUM "
       "1>2:UNTERHALTUNG 1>3:LICHT 3>2:AN 3>2:AUS 3>2:MIRANDOL 3>2:PARLOVERSUM "
       "3>2:UNTERHALTUNG 1>2:MUSIK\n"
       "lists: 1[14 8 7 6 5 4 3 2 1] 2[] 3[13 12 11 10 9]"},
      {"front end, no optimizer",
       kFrontEndFrame + "\n" +
           join_lines({"      LICHT AN |", "      LICHT AUS |", "      MUSIK )."}),
       1,
       kFrontEndWords + "\n"
       "nodes: 1=COMPUTER 2=end* 3=AN 4=AUS\n"
       "arcs: 1>2:COMPUTER 1>2:V 1>2:V 1>2:V 1>2:MIRANDOL 1>2:PARLOVERSUM "
       "1>2:UNTERHALTUNG 1>3:LICHT 3>2:AN 1>4:LICHT 4>2:AUS 1>2:MUSIK\n"
       "lists: 1[12 10 8 7 6 5 4 3 2 1] 2[] 3[9] 4[11]"},
      {"extension rule",
       join_lines({"start( _Entry ).", "_Entry   ---> (COMPUTER ) | _KO .", "_KO   ---> (",
                   "     STELLE NUMERO ).", "NUMERO ---> (    ", " EINS | ZWEI", "", ")."}),
       1,
       "words: _SIL COMPUTER STELLE EINS ZWEI\n"
       "nodes: 1=COMPUTER 2=end* 3=EINS\n"
       "arcs: 1>2:COMPUTER 1>3:STELLE 3>2:EINS 3>2:ZWEI\n"
       "lists: 1[2 1] 2[] 3[4 3]"},
  };
  for (const NetworkCase& c : cases) {
    ParsedGrammar parsed;
    ASSERT_EQ(parse(parsed, c.text, c.silence), ParseResult::kParsed) << c.name;
    EXPECT_EQ(network_of(parsed), c.network) << c.name;
  }
}

TEST(FinishGrammar, RuleChecksFailWithTheirMessages) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"start(x). y ---> a .", "Error: first rule is not the start symbol"},
      {"start(x). x ---> a . x ---> b .", "Error: allow only one start rule"},
      {"start(x). x ---> a . y ---> b . x ---> c .", "Error: allow only one start rule"},
      {"start(x). x ---> a x .", "Error: self referencing in grammar"},
      {"start(x). x ---> y . y ---> x .", "Error: cyclic definition in the grammar"},
      {"start(x). x ---> y . y ---> [ b | z ] . z ---> y .",
       "Error: cyclic definition in the grammar"},
      // Rules that the start rule does not use are checked all the same.
      {"start(x). x ---> a . u ---> b u .", "Error: self referencing in grammar"},
      {"start(x). x ---> a . u ---> v . v ---> u .", "Error: cyclic definition in the grammar"},
  };
  for (const auto& c : cases) {
    ParsedGrammar parsed;
    EXPECT_EQ(parse(parsed, c.text, 1), ParseResult::kRejected) << c.text;
    EXPECT_TRUE(parsed.failure.failed) << c.text;
    EXPECT_EQ(parsed.failure.message, c.message) << c.text;
  }
}

// A rule name of letters only for rule i: ra, rb, ...
std::string rule_name(int i) { return std::string("r") + static_cast<char>('a' + i); }

// Short texts whose networks grow exponentially: every optional group of
// optional groups triples the arcs of the places before it, every rule used
// twice doubles the nodes. They fail on the table limit.
TEST(FinishGrammar, MultiplyingGrammarsFailInsteadOfExhaustingMemory) {
  std::string groups;
  for (int i = 0; i < 14; ++i) groups += "[ [ a ] | [ b ] ] ";
  std::string doubled_rules = "start(ra).";
  for (int i = 0; i < 22; ++i) {
    doubled_rules +=
        " " + rule_name(i) + " ---> " + rule_name(i + 1) + " " + rule_name(i + 1) + " .";
  }
  doubled_rules += " " + rule_name(22) + " ---> a .";
  for (const std::string& text : {"start(x). x ---> " + groups + "c .", doubled_rules}) {
    ParsedGrammar parsed;
    EXPECT_EQ(parse(parsed, text, 1), ParseResult::kRejected);
    EXPECT_EQ(parsed.failure.message, "Memory Allocation Error");
  }
}

TEST(FinishGrammar, ReferencesAreOrderedByReferencingRule) {
  ParsedGrammar parsed;
  // The start rule's references are inlined; the others stay listed.
  ASSERT_EQ(parse(parsed, "start(x). x ---> a . u ---> w v . v ---> b . w ---> v c .", 1),
            ParseResult::kParsed);
  std::string references;
  for (const RuleReference& reference : parsed.grammar.references) {
    references += std::to_string(reference.referenced) + "<" +
                  std::to_string(reference.referencing) + " ";
  }
  EXPECT_EQ(references, "2<1 3<1 2<3 ");
}

TEST(FinishGrammar, ParseCanRunAgainOnTheSameEngine) {
  ParsedGrammar parsed;
  ASSERT_EQ(parse(parsed, "start(x). x ---> a b .", 1), ParseResult::kParsed);
  ASSERT_EQ(parse(parsed, "start(x). x ---> c .", 0), ParseResult::kParsed);
  EXPECT_EQ(network_of(parsed), "words: c\nnodes: 1=c 2=end*\narcs: 1>2:c\nlists: 1[1] 2[]");
}

}  // namespace
}  // namespace vrz::netcomp
