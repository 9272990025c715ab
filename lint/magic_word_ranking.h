// The pack's magic words, nearest first, for a user whose magic word is not
// one of them: by pronunciation (phones compared one for one) when the
// lexicon knows the word, else by spelling. Tested by
// magic_word_ranking_test.cc.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vocab/magic_word_table.h"

namespace vrz::lint {

// The phones of a word as bytes, or none when the lexicon cannot say.
using PhonesOf = std::function<std::optional<std::string>(const std::string&)>;

// Every magic word of the table, nearest to word first; equals in byte
// order. Magic words the lexicon cannot pronounce follow, by spelling.
std::vector<std::string> magic_words_nearest_first(const MagicWordTable& table, const std::string& word,
                                                   const PhonesOf& phones_of);

}  // namespace vrz::lint
