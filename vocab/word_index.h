// The numbering of grammar words shared by vocabulary expansion, grammar
// generation and the command and settings file. Numbers below 256 are word
// numbers; numbers from 256 upward are extension IDs, and the two are told
// apart by that threshold alone.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vrz {

// Word (upper case) to word number, ordered by the byte order of the words.
using WordIndex = std::map<std::string, std::int32_t>;

inline constexpr std::int32_t kFirstExtensionId = 256;

// Sets index[word] to next_word_number (replacing an earlier number) and
// raises the counter. A number that would reach the extension IDs ends the
// run with error 14.
std::int32_t give_next_number(WordIndex& index, const std::string& word,
                              std::int32_t& next_word_number);

// Gives word the next number unless it already has one; returns its number.
std::int32_t number_word(WordIndex& index, const std::string& word, std::int32_t& next_word_number);

}  // namespace vrz
