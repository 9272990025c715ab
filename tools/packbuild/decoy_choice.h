// Choosing a magic word's decoys by ear. The speech that may be heard as the
// magic word is estimated from the dictionary: its pronunciations within
// the neighbourhood distance of the magic word, homophones left out (the
// magic word itself, as far as the recognizer can tell). A decoy rejects a
// neighbour that lies nearer to it than to the magic word. The chooser takes
// decoys greedily, each the one that rejects the most neighbour weight not
// yet rejected, for the least risk to the magic word: never a word that the
// magic word, in any of its spoken forms and heard through noise, would be
// heard as. The first chosen is the one the grammar takes first, at fuzzy
// value 1. Tested by magic_word_decoys_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_syntax.h"
#include "tools/packbuild/pronunciation_index.h"

namespace vrz::packbuild {

// Each step of the fuzzy value adds one decoy.
inline constexpr std::size_t kDecoysPerMagicWord = kLargestFuzzy;

struct ChosenDecoy {
  std::string word;
  double distance = 0;           // from the magic word
  double distance_in_noise = 0;  // from its nearest spoken form, heard through noise
  double rejected = 0;  // neighbour weight it rejects that no earlier decoy did
};

struct DecoyChoice {
  std::vector<ChosenDecoy> decoys;  // in the order chosen
  double radius = 0;                // of the neighbourhood
  std::size_t neighbours = 0;       // distinct pronunciations in it
  double weight = 0;                // their weight
};

// The neighbourhood holds the pronunciations within the costs' neighbourhood
// distance, or where those are fewer (a long word has few near it), the
// nearest this many: the likeliest false wakes, however far.
inline constexpr std::size_t kFewestNeighbours = 100;

// A neighbour at distance d of a neighbourhood of this radius weighs
// (radius − d) / (radius − homophone): 1 beside the homophones, falling to
// 0 at the edge, as nearer speech is the likelier false wake. A candidate
// decoy's score is the weight it rejects times its safety, 1 − its own
// weight as a neighbour: a decoy beside the homophones is worth nothing
// however much it rejects.
double neighbour_weight(const PhoneCosts& costs, double radius, double distance);

// How a decoy's risk to the magic word is judged: its distance, by the
// costs in_noise, from the nearest of the forms the magic word is spoken in.
// A decoy must lie at least the homophone distance from every one of them,
// and its safety falls as it comes nearer.
struct DecoySafety {
  PhoneCosts in_noise;
  std::vector<Phones> spoken_forms;
};

// The safety of the dictionary's own forms by the index's own costs.
DecoySafety plain_safety(const PronunciationIndex& index, std::uint32_t magic);

// The decoys of the word numbered magic, among the words may_take allows
// (the magic word and its homophones never, nor a word within the
// homophone distance of a spoken form as safety hears it). When the
// neighbourhood holds fewer than kDecoysPerMagicWord candidates, any word
// of the dictionary may be one; fewer can come out only when the dictionary
// has no more.
DecoyChoice choose_decoys(const PronunciationIndex& index, std::uint32_t magic,
                          const std::function<bool(std::uint32_t)>& may_take, const DecoySafety& safety);

// The nearest word to magic other than itself and the words skip names,
// when one lies below the homophone distance.
std::optional<NearPronunciation> nearest_homophone(const PronunciationIndex& index, std::uint32_t magic,
                                                   const std::function<bool(std::uint32_t)>& skip);

}  // namespace vrz::packbuild
