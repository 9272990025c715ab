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
#include "netcomp/net_compiler.h"

namespace {
// The generated parser renames yylex; reach the engine's lexer under a name
// of its own.
constexpr auto* read_grammar_token = &vrz::netcomp::yylex;
}  // namespace
}

%code requires {
#include <string>

#include "netcomp/grammar_actions.h"

namespace vrz::netcomp {
class NetCompiler;
}
}

%define api.pure full
%define api.prefix {vrz_grammar_}
%parse-param {vrz::netcomp::NetCompiler& engine}
%lex-param {vrz::netcomp::NetCompiler& engine}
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

/* An action that failed has set the engine's failure flag. */
#define STOP_ON_FAILURE \
  if (engine.run.failed) YYABORT

static int vrz_grammar_lex(VRZ_GRAMMAR_STYPE* value, vrz::netcomp::NetCompiler& engine);

/* A syntax error fails the parse without a message. */
static void vrz_grammar_error(vrz::netcomp::NetCompiler&, const char*) {}
}

%%

grammar
  : START LPAREN NAME RPAREN DOT
      { vrz::netcomp::finish_parse(engine, $3); STOP_ON_FAILURE; }
  | START LPAREN NAME RPAREN DOT rules
      { vrz::netcomp::finish_parse(engine, $3); STOP_ON_FAILURE; }
  ;

rules
  : rule
  | rules rule
  ;

rule
  : NAME ARROW alternatives DOT
      { vrz::netcomp::add_rule(engine, $1, $3); STOP_ON_FAILURE; }
  ;

item
  : NAME
      { $$ = vrz::netcomp::word_item(engine, $1); STOP_ON_FAILURE; }
  | LPAREN alternatives RPAREN
      { $$ = $2; }
  | LBRACKET alternatives RBRACKET
      { $$ = vrz::netcomp::optional_group(engine, $2); STOP_ON_FAILURE; }
  ;

sequence
  : item
      { $$ = $1; }
  | sequence item
      { vrz::netcomp::append_item(engine, $1, $2); $$ = $1; STOP_ON_FAILURE; }
  ;

alternatives
  : sequence
      { $$ = $1; }
  | alternatives BAR sequence
      { $$ = vrz::netcomp::append_alternative(engine, $1, $3); }
  ;

%%

/* A compile error in the lexer ends the parse at once: the error token makes
   the parser give up without error recovery and without a message. */
static int vrz_grammar_lex(VRZ_GRAMMAR_STYPE* value, vrz::netcomp::NetCompiler& engine) {
  try {
    return read_grammar_token(engine, &value->text);
  } catch (const vrz::netcomp::CompileError& error) {
    engine.run.failure_message = error.message();
    return VRZ_GRAMMAR_error;
  }
}

namespace vrz::netcomp {

int parse_grammar(NetCompiler& engine) { return vrz_grammar_parse(engine); }

}  // namespace vrz::netcomp
