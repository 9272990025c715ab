// Which variants of a magic word the recognizer listens for at a fuzzy value,
// and which of them a variant group of the command file lists for the
// device. The grammar writer, the command-file writer, the configuration
// checker and the compiler's proof take both from here, so that what the
// recognizer hears and what the device is told cannot drift apart unseen.
// Tested by magic_word_variants_test.cc.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vrz {

// The variants the fuzzy value adds beside the magic word: positions 6, 5, 4
// ... of the table's list, as many as the fuzzy value (at most seven),
// positions beyond the end of a short list skipped; in that order.
std::vector<std::string> fuzzy_variants(const std::vector<std::string>& table_variants, std::int64_t fuzzy);

// The variants a group lists: those of the table's list that the entry rule
// accepts, in the table's order, the first five. A word the entry rule
// accepts for another reason (the other magic word, its variants, a
// stabilizer word) takes a place too, so a variant of this magic word can
// find the group full.
std::vector<std::string> group_variants(const std::vector<std::string>& table_variants,
                                        const std::set<std::string>& accepted);

}  // namespace vrz
