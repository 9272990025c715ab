// Proves that the command file holds every command of the configuration as
// the user wrote it: each command section, matched to the slot of its key's
// number, must hold there its words in their order (an extension key stands
// as its extension number), and no command key may occur twice. A word the
// front end could not place (punctuation, a digit, words joined by a tab, a
// word the word list lacks) is left out of the slot while the recognizer may
// still hear it; this is where that shows. Tested by heard_proof_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "proof/command_file.h"
#include "proof/word_graph.h"

namespace vrz::proof {

// One word of a command as the configuration writes it.
struct WrittenItem {
  std::string word;                          // upper-cased, as split at spaces
  std::optional<std::uint16_t> extension_id;  // when the word is an extension key
};

// One command section of the configuration.
struct WrittenCommand {
  std::string key;                  // "__COMMAND7:"
  std::size_t slot = 0;             // the key's number less one
  std::size_t line = 0;             // physical line of the command's words
  std::vector<WrittenItem> items;
  std::size_t repeated_key_line = 0;  // a second line with the same key; 0 when none
};

// One magic word of the configuration, in the order of the magic-word section.
struct WrittenMagicWord {
  std::string word;
  std::size_t line = 0;
  std::vector<std::string> variants;  // those the fuzzy value makes heard, in the table's order
};

// The first command whose slot does not hold it as written, described with
// what the recognizer hears and what the command file holds instead; nothing
// when every command is held as written.
std::optional<std::string> find_unmatched(WordGraph& graph, const CommandFile& file,
                                          const std::vector<WrittenCommand>& commands);

// The sentence of the network that comes nearest to the written words (word
// by word, a misspelt word nearer than a missing one; an extension heard as
// words of its value table), blank-separated; silence left out.
std::string nearest_heard_sentence(WordGraph& graph, const CommandFile& file,
                                   const std::vector<WrittenItem>& items);

}  // namespace vrz::proof
