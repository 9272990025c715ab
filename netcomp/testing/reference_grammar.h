// Test support: a second, deliberately plain reading of the grammar language
// and of the word network built from it (lexer, parser actions, rule checks,
// inlining, sentence nodes, word table, arcs). It follows the description of
// each step word for word, with recursion and one mark field per node, so
// that the compiler's faster forms can be compared against it on many
// random grammars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrz::netcomp::reference {

struct SentenceNode {
  std::int32_t key;
  std::int32_t first_arc;
  std::int32_t final;
};

struct Arc {
  std::int32_t from, to, word, next_arc;
};

struct WordNetwork {
  bool accepted = false;  // parsed and finished without an error
  std::vector<std::string> words;
  std::vector<SentenceNode> nodes;
  std::vector<Arc> arcs;
};

// Parses the grammar text and builds its word network; silence adds "_SIL".
WordNetwork build_word_network(const std::string& text, bool silence);

}  // namespace vrz::netcomp::reference
