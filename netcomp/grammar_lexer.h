// The grammar lexer: reads tokens from the parse's copy of the grammar text
// at its cursor. Names are runs of letters (each byte classified on its own
// by the process's character classification) and of "-", "'" and "_";
// every byte that can begin no token is skipped without a message.
#pragma once

#include <string>

#include "netcomp/grammar_graph.h"

namespace vrz::netcomp {

// Token codes, shared with the parser tables.
enum Token : int {
  kTokenEnd = 0,
  kTokenStart = 257,
  kTokenName = 258,
  kTokenArrow = 259,
  kTokenLeftParen = 260,
  kTokenRightParen = 261,
  kTokenRightBracket = 262,
  kTokenLeftBracket = 263,
  kTokenBar = 264,
  kTokenDot = 265,
};

// Returns the next token and advances the cursor past it; the end token
// leaves the cursor where it is. For a name, text is set to the name's
// stored copy in the grammar's token list. Raises a compile error when a name
// is longer than 31 characters or its copy cannot be stored.
int yylex(GrammarState& grammar, const std::string** text);

}  // namespace vrz::netcomp
