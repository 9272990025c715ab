/*
 * Checks the grammar lexer by running yylex over short texts. Most texts go through a helper that
 * writes the token sequence as one string, so a table of inputs and expected strings covers them.
 * The remaining tests drive yylex directly, one call at a time, to see the cursor, the stored
 * names and the length limit.
 */
#include "netcomp/grammar_lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "netcomp/compile_error.h"
#include "netcomp/grammar_graph.h"

namespace vrz::netcomp {
namespace {

// The tokens of text up to its end, e.g. "START NAME(up)".
std::string tokens_of(const std::string& text) {
  GrammarState grammar;
  grammar.text = text;
  std::string result;
  // The bound keeps a lexer that stops advancing from hanging the test; the marker returned after
  // the loop then makes the comparison fail.
  for (int guard = 0; guard < 100; ++guard) {
    const std::string* name = nullptr;
    const int token = yylex(grammar, &name);
    std::string shown;
    switch (token) {
      case kTokenEnd: return result;
      case kTokenStart: shown = "START"; break;
      // The name pointer is read for this token alone, since yylex leaves it null for the others.
      case kTokenName: shown = "NAME(" + *name + ")"; break;
      case kTokenArrow: shown = "ARROW"; break;
      case kTokenLeftParen: shown = "("; break;
      case kTokenRightParen: shown = ")"; break;
      case kTokenLeftBracket: shown = "["; break;
      case kTokenRightBracket: shown = "]"; break;
      case kTokenBar: shown = "|"; break;
      case kTokenDot: shown = "."; break;
      default: shown = "?" + std::to_string(token); break;
    }
    result += (result.empty() ? "" : " ") + shown;
  }
  return result + " (no end)";
}

struct LexerCase {
  std::string text;
  std::string tokens;
};

TEST(GrammarLexer, ReadsTokensAndSkipsEverythingElse) {
  // A dash is a name byte, so "x--->a" yields the name "x---", then the skipped ">" and "a"; the
  // arrow needs a break before it. "restart" stays one name because the keyword is compared only
  // where a token begins.
  const LexerCase cases[] = {
      {"start( _Entry ).", "START ( NAME(_Entry) ) ."},
      {"startup", "START NAME(up)"},
      {"restart Start", "NAME(restart) NAME(Start)"},
      {"A1B", "NAME(A) NAME(B)"},
      {"LICHT-AN _SIL it's", "NAME(LICHT-AN) NAME(_SIL) NAME(it's)"},
      {"x--->a", "NAME(x---) NAME(a)"},
      {"x ---> a", "NAME(x) ARROW NAME(a)"},
      {"-->", "NAME(--)"},
      {"[a|b]", "[ NAME(a) | NAME(b) ]"},
      {"a\r\n\tb # 42 >c", "NAME(a) NAME(b) NAME(c)"},
      {"\x01\x7f\xe4x", "NAME(x)"},  // no letters beyond ASCII in the C locale
      {std::string("a\0b", 3), "NAME(a)"},
      {"  \n\t", ""},
  };
  for (const LexerCase& c : cases) {
    EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
  }
}

TEST(GrammarLexer, EndLeavesTheCursorAndRepeats) {
  GrammarState grammar;
  grammar.text = "a ";
  const std::string* name = nullptr;
  EXPECT_EQ(yylex(grammar, &name), kTokenName);
  EXPECT_EQ(yylex(grammar, &name), kTokenEnd);
  // The second call stepped over the blank, so the cursor stands at the text's size.
  EXPECT_EQ(grammar.cursor, 2u);
  EXPECT_EQ(yylex(grammar, &name), kTokenEnd);
}

TEST(GrammarLexer, NamesAreStoredInTheTokenList) {
  GrammarState grammar;
  grammar.text = "AN ( AUS";
  const std::string* first = nullptr;
  const std::string* second = nullptr;
  ASSERT_EQ(yylex(grammar, &first), kTokenName);
  ASSERT_EQ(yylex(grammar, &second), kTokenLeftParen);
  ASSERT_EQ(yylex(grammar, &second), kTokenName);
  ASSERT_EQ(grammar.tokens.size(), 2u);
  // The first pointer must survive the storing of "AUS": appending to a deque does not move its
  // elements.
  EXPECT_EQ(first, &grammar.tokens[0]);
  EXPECT_EQ(*first, "AN");
  EXPECT_EQ(*second, "AUS");
}

TEST(GrammarLexer, NamesHoldAtMost31Characters) {
  GrammarState grammar;
  grammar.text = std::string(31, 'a') + " " + std::string(32, 'b');
  const std::string* name = nullptr;
  EXPECT_EQ(yylex(grammar, &name), kTokenName);
  EXPECT_EQ(name->size(), 31u);
  EXPECT_THROW(yylex(grammar, &name), CompileError);
}

}  // namespace
}  // namespace vrz::netcomp
