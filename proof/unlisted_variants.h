// Proves that the device is told of every variant the recognizer hears for a
// magic word. Up to the fuzzy value of five every variant the fuzzy value
// asks for fits into its magic word's variant group; but a group lists the
// accepted words in the order of the pack's magic-word table, so the other
// magic word, its variants or a stabilizer word can take the places first. A
// variant left out is still heard on its own, and unless the device knows
// the word for something else (a stabilizer word, a command or the start of
// one) it reaches the device as nothing the configuration asked for.
// (Beyond five the groups cannot hold every variant; the inspector's check
// warns of those.) Tested by heard_proof_test.cc.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "proof/command_file.h"
#include "proof/configuration_match.h"
#include "proof/word_graph.h"

namespace vrz::proof {

// The variants that the network hears on its own and that the command file
// makes nothing of (neither a magic word, a variant of a group, a stabilizer
// word, a command nor the start of one), of the first magic word that has
// such variants; described with the magic word's line and the commands that
// use them. Nothing when there is none or the fuzzy value is above five.
std::optional<std::string> find_unlisted_variant(WordGraph& graph, const CommandFile& file,
                                                 const std::vector<WrittenMagicWord>& magic_words,
                                                 const std::vector<WrittenCommand>& commands);

}  // namespace vrz::proof
