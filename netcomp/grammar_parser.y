/* The grammar language of the network compiler:

     start ( name ) .   followed by any number of rules   name ---> body .

   A body is one or more alternatives separated by "|", an alternative one
   or more items, an item a name, a group ( body ) or an optional group
   [ body ]. The actions build the grammar graph as each reduction
   completes; the last one finishes the grammar. */

%code top {
#include <string>

#include "netcomp/compile_error.h"
#include "netcomp/grammar_actions.h"
#include "netcomp/grammar_lexer.h"
#include "netcomp/grammar_parser.h"
#include "netcomp/parsed_grammar.h"

namespace {
// The generated parser renames yylex; reach the grammar lexer under a name
// of its own.
constexpr auto* read_grammar_token = &vrz::netcomp::yylex;
}  // namespace
}

%code requires {
#include <string>

#include "netcomp/grammar_actions.h"

namespace vrz::netcomp {
struct ParsedGrammar;
}
}

%define api.pure full
%define api.prefix {vrz_grammar_}
%parse-param {vrz::netcomp::ParsedGrammar& parsed}
%lex-param {vrz::netcomp::ParsedGrammar& parsed}
%expect 0

%union {
  const std::string* text;
  vrz::netcomp::NodeSpan span;
}

/* The codes are those of the lexer's Token enumeration. */
%token START 257
%token <text> NAME 258
%token ARROW 259
%token LPAREN 260
%token RPAREN 261
%token RBRACKET 262
%token LBRACKET 263
%token BAR 264
%token DOT 265

%type <span> item sequence alternatives

%code {
/* The parse stack starts with room for 200 states and doubles up to 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

/* An action that failed has noted it in the parse's failure. */
#define STOP_ON_FAILURE \
  if (parsed.failure.failed) YYABORT

static int vrz_grammar_lex(VRZ_GRAMMAR_STYPE* value, vrz::netcomp::ParsedGrammar& parsed);

/* A syntax error fails the parse without a message. */
static void vrz_grammar_error(vrz::netcomp::ParsedGrammar&, const char*) {}
}

%%

grammar
  : START LPAREN NAME RPAREN DOT
      { vrz::netcomp::finish_parse(parsed, $3); STOP_ON_FAILURE; }
  | START LPAREN NAME RPAREN DOT rules
      { vrz::netcomp::finish_parse(parsed, $3); STOP_ON_FAILURE; }
  ;

rules
  : rule
  | rules rule
  ;

rule
  : NAME ARROW alternatives DOT
      { vrz::netcomp::add_rule(parsed, $1, $3); STOP_ON_FAILURE; }
  ;

item
  : NAME
      { $$ = vrz::netcomp::word_item(parsed, $1); STOP_ON_FAILURE; }
  | LPAREN alternatives RPAREN
      { $$ = $2; }
  | LBRACKET alternatives RBRACKET
      { $$ = vrz::netcomp::optional_group(parsed, $2); STOP_ON_FAILURE; }
  ;

sequence
  : item
      { $$ = $1; }
  | sequence item
      { vrz::netcomp::append_item(parsed, $1, $2); $$ = $1; STOP_ON_FAILURE; }
  ;

alternatives
  : sequence
      { $$ = $1; }
  | alternatives BAR sequence
      { $$ = vrz::netcomp::append_alternative(parsed, $1, $3); }
  ;

%%

/* A compile error in the lexer ends the parse at once: the error token makes
   the parser give up without error recovery and without a message. */
static int vrz_grammar_lex(VRZ_GRAMMAR_STYPE* value, vrz::netcomp::ParsedGrammar& parsed) {
  try {
    return read_grammar_token(parsed.grammar, &value->text);
  } catch (const vrz::netcomp::CompileError& error) {
    parsed.failure.message = error.message();
    return VRZ_GRAMMAR_error;
  }
}

namespace vrz::netcomp {

int parse_grammar(ParsedGrammar& parsed) { return vrz_grammar_parse(parsed); }

}  // namespace vrz::netcomp
