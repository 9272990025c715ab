#include "netcomp/grammar_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "netcomp/compile_stages.h"

namespace vrz::netcomp {
namespace {

// The node table as "name nNEXT aALT" entries joined by "; "; "-" for an
// empty name.
std::string node_table(const GrammarState& grammar) {
  std::string result;
  for (const GrammarNode& node : grammar.nodes) {
    if (!result.empty()) result += "; ";
    result += (node.name->empty() ? std::string("-") : *node.name) + " n" +
              std::to_string(node.next) + " a" + std::to_string(node.alt);
  }
  return result;
}

ParseResult compile(ParsedGrammar& parsed, const std::string& text) {
  return parse_grammar_text(text, SilenceWord::kAdded, parsed);
}

TEST(GrammarParser, AcceptsExactlyTheGrammarLanguage) {
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {"start(x).", true},
      {"start(x). x ---> a .", true},
      {"start( x ) .\nx ---> a b [ c | d ( e | f ) ] g | h .\ny ---> [ [ i ] ] .", true},
      {"start(x). x ---> a | .", false},
      {"start(x). x ---> | a .", false},
      {"start(x). x ---> ( ) .", false},
      {"start(x). x ---> [ ] .", false},
      {"start(x). x ---> .", false},
      {"start(x). x ---> a", false},
      {"start(x). x ---> startup .", false},
      {"start(x). x--->a .", false},
      {"start(x). x ---> ( a .", false},
      {"start(x). x ---> a ] .", false},
      {"start(x) x ---> a .", false},
      {"start(x). start(y).", false},
      {"x ---> a .", false},
      {"start(x). x ---> a . b", false},
      {"", false},
  };
  for (const auto& c : cases) {
    ParsedGrammar parsed;
    EXPECT_EQ(compile(parsed, c.text), c.accepted ? ParseResult::kParsed : ParseResult::kRejected)
        << c.text;
    // A syntax error carries no message.
    EXPECT_EQ(parsed.failure.message, "") << c.text;
  }
}

TEST(GrammarParser, BuildsTheNodeGraph) {
  const struct {
    std::string body;
    std::string nodes;
  } cases[] = {
      {"a b c", "a n1 a-1; b n2 a-1; c n-1 a-1"},
      {"a | b | c", "a n-1 a1; b n-1 a2; c n-1 a-1"},
      // Every path of a sequence continues at the item appended to it.
      {"[ a | b ] c", "a n3 a1; b n3 a-1; - n3 a0; c n-1 a-1"},
      {"( a | b c ) d", "a n3 a1; b n2 a-1; c n3 a-1; d n-1 a-1"},
      // An alternative after a sequence that begins with an optional group
      // joins the group's chain of alternatives.
      {"[ a ] b | c", "a n2 a3; - n2 a0; b n-1 a-1; c n-1 a-1"},
  };
  for (const auto& c : cases) {
    ParsedGrammar parsed;
    ASSERT_EQ(compile(parsed, "start(x). x ---> " + c.body + " ."), ParseResult::kParsed) << c.body;
    EXPECT_EQ(node_table(parsed.grammar), c.nodes) << c.body;
  }
}

TEST(GrammarParser, RulesFillTheRuleTable) {
  ParsedGrammar parsed;
  ASSERT_EQ(compile(parsed, "start(x)."), ParseResult::kParsed);
  EXPECT_EQ(parsed.grammar.rule_count, 0);
  ASSERT_EQ(parsed.grammar.rules.size(), 1u);
  EXPECT_EQ(parsed.grammar.rules[0].name, nullptr);
  EXPECT_EQ(parsed.grammar.start_symbol, "x");

  ASSERT_EQ(compile(parsed, "start(x). x ---> a . y ---> b c ."), ParseResult::kParsed);
  ASSERT_EQ(parsed.grammar.rule_count, 2);
  EXPECT_EQ(*parsed.grammar.rules[1].name, "y");
  EXPECT_EQ(parsed.grammar.rules[1].first, 1);
}

TEST(GrammarParser, NameLengthIsLimited) {
  ParsedGrammar parsed;
  EXPECT_EQ(compile(parsed, "start(x). x ---> " + std::string(31, 'a') + " ."),
            ParseResult::kParsed);
  EXPECT_EQ(compile(parsed, "start(x). x ---> " + std::string(32, 'a') + " ."),
            ParseResult::kRejected);
  EXPECT_EQ(parsed.failure.message, "Token too long in yylex");
  EXPECT_EQ(compile(parsed, "start(" + std::string(32, 'x') + ")."), ParseResult::kRejected);
}

std::string nested_groups(int depth) {
  return "start(x). x ---> " + std::string(static_cast<std::size_t>(depth), '(') + " a " +
         std::string(static_cast<std::size_t>(depth), ')') + " .";
}

// The parse stack holds fewer than 10000 states. At the innermost name of k
// nested groups it holds k + 9 of them (the initial state, the five of the
// start declaration, the rule's name and arrow, the k parentheses and the
// name); the next token would need state k + 10.
TEST(GrammarParser, ParseStackIsLimited) {
  ParsedGrammar parsed;
  EXPECT_EQ(compile(parsed, nested_groups(9989)), ParseResult::kParsed);
  EXPECT_EQ(compile(parsed, nested_groups(9990)), ParseResult::kRejected);
}

// Optional groups nested to the parse stack's limit make paths thousands of
// nodes deep; neither the parser nor the network walks may exhaust the
// process's stack on them.
TEST(GrammarParser, DeeplyNestedGroupsBuildTheirNetwork) {
  const int depth = 4900;
  std::string body;
  for (int i = 0; i < depth; ++i) body += "a [ ";
  body += "b";
  for (int i = 0; i < depth; ++i) body += " ]";
  ParsedGrammar parsed;
  ASSERT_EQ(compile(parsed, "start(x). x ---> " + body + " ."), ParseResult::kParsed);
  EXPECT_EQ(parsed.network.words.size(), 3u);
  EXPECT_EQ(parsed.network.sentence_nodes.size(), static_cast<std::size_t>(depth + 2));
}

}  // namespace
}  // namespace vrz::netcomp
