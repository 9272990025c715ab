#include "netcomp/grammar_lexer.h"

#include <cctype>
#include <cstring>
#include <new>

#include "netcomp/compile_error.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {
namespace {

bool is_name_byte(char byte) {
  return std::isalpha(static_cast<unsigned char>(byte)) != 0 || byte == '-' || byte == '\'' ||
         byte == '_';
}

int punctuation_token(char byte) {
  switch (byte) {
    case '(': return kTokenLeftParen;
    case ')': return kTokenRightParen;
    case '[': return kTokenLeftBracket;
    case ']': return kTokenRightBracket;
    case '|': return kTokenBar;
    case '.': return kTokenDot;
    default: return kTokenEnd;
  }
}

// Bytes at position that equal word; the text's terminating zero byte stops
// the comparison before the end of the text.
bool text_continues_with(const std::string& text, std::size_t position, const char* word) {
  return std::strncmp(text.c_str() + position, word, std::strlen(word)) == 0;
}

const std::string* store_name(GrammarState& grammar, std::size_t begin, std::size_t length) {
  if (length > kMaxNameLength) raise_compile_error("Token too long in yylex");
  try {
    grammar.tokens.emplace_back(grammar.text, begin, length);
  } catch (const std::bad_alloc&) {
    raise_compile_error("Token malloc fail in yylex");
  }
  return &grammar.tokens.back();
}

}  // namespace

int yylex(GrammarState& grammar, const std::string** text) {
  const std::string& source = grammar.text;
  std::size_t& cursor = grammar.cursor;
  for (;;) {
    // c_str() ends with a zero byte, so reading at the text's size is safe.
    const char byte = source.c_str()[cursor];
    if (byte == ' ' || byte == '\t' || byte == '\n') {
      ++cursor;
      continue;
    }
    if (byte == '\0') return kTokenEnd;
    if (const int token = punctuation_token(byte); token != kTokenEnd) {
      ++cursor;
      return token;
    }
    if (text_continues_with(source, cursor, "--->")) {
      cursor += 4;
      return kTokenArrow;
    }
    // No check for a name character after the keyword: "startup" reads as
    // the keyword and the name "up".
    if (text_continues_with(source, cursor, "start")) {
      cursor += 5;
      return kTokenStart;
    }
    if (is_name_byte(byte)) {
      const std::size_t begin = cursor;
      while (is_name_byte(source.c_str()[cursor])) ++cursor;
      *text = store_name(grammar, begin, cursor - begin);
      return kTokenName;
    }
    ++cursor;  // digits, carriage returns, ">" and any other byte
  }
}

}  // namespace vrz::netcomp
