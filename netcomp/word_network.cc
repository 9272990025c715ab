/*
 * Keeps the word table and its index from word to position in step: add_word extends both, clear
 * empties both along with nodes and arcs, and find_word reads the index alone.
 */
#include "netcomp/word_network.h"

#include "netcomp/grow_table.h"

namespace vrz::netcomp {

std::int32_t WordNetwork::find_word(std::string_view word) const {
  auto found = word_positions.find(word);
  return found == word_positions.end() ? -1 : found->second;
}

void WordNetwork::add_word(const std::string& word) {
  if (find_word(word) >= 0) return;
  const std::int32_t position = append_entry(words, kWordTableStep, word);
  word_positions.emplace(word, position);
}

void WordNetwork::clear() {
  words = {};
  word_positions = {};
  sentence_nodes = {};
  arcs = {};
}

}  // namespace vrz::netcomp
