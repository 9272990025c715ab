// The grammar parser: an LALR(1) parser generated from grammar_parser.y,
// running the actions of grammar_actions.h at its reductions.
#pragma once

namespace vrz::netcomp {

struct ParsedGrammar;

// Parses the grammar text from its cursor. 0 when the text was
// accepted and the grammar was finished; non-zero on a syntax error (there is
// no recovery and no message), a parse stack that would need more than 10000
// states, or an error raised by the lexer or an action.
int parse_grammar(ParsedGrammar& parsed);

}  // namespace vrz::netcomp
