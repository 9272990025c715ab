// How far apart two pronunciations sound: a weighted edit distance over
// their phones, with the cost of replacing, inserting or dropping each phone
// from PhoneCosts. Measured costs come from the acoustic model's phone
// divergences; without a model to measure with, phones are compared by
// identity. Tested by pronunciation_distance_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "tools/packbuild/phone_divergence.h"

namespace vrz::packbuild {

using Phones = std::vector<std::uint8_t>;  // phone numbers of the pack's phone table

struct PhoneCosts {
  std::size_t phones = 0;
  std::vector<double> substitution;  // phones², 0 on the diagonal
  std::vector<double> indel;         // per phone: the cost of inserting or dropping it
  // An insertion or deletion before a word's first phone or after its last
  // costs this share: there the neighbouring silence or speech absorbs it (a
  // plural S, a dropped final stop).
  double edge_share = 1;
  // The least a phone that one pronunciation has and the other lacks costs
  // anywhere, so that the lengths alone bound a distance.
  double least_extra = 1;
  // Below this distance two words are homophones: one is heard as the other.
  double homophone = 0.5;
  // Within this distance other speech may be heard as a word.
  double neighbourhood = 2;
  bool measured = false;  // from an acoustic model

  double replace(std::uint8_t a, std::uint8_t b) const { return substitution[std::size_t{a} * phones + b]; }
};

// Every substitution, insertion and deletion costs 1, at the edges too:
// only words pronounced alike are homophones, and two edits reach the
// neighbourhood's edge.
PhoneCosts identity_phone_costs(std::size_t phones);

// Divergences scaled so that the median divergence between two distinct
// phones costs 1; a substitution costs at most kMostSubstitution and an
// insertion or deletion the phone's divergence from silence, within
// [kLeastIndel, kMostSubstitution], half of it at a word's edge.
PhoneCosts measured_phone_costs(const PhoneDivergences& divergences);
inline constexpr double kMostSubstitution = 1.5;
inline constexpr double kLeastIndel = 0.25;
inline constexpr double kEdgeShare = 0.5;
// With these costs, a plural S or a dropped final phone lies near 0.45, one
// vowel for another near 0.5 and one consonant for an unlike one near 1;
// real speakers' JARVIS was heard as JERVIS (1.09) and JARVIK (0.95).
inline constexpr double kMeasuredHomophone = 1.25;
inline constexpr double kMeasuredNeighbourhood = 2;

// The costs as a word is heard through noise: at 10 dB the bursts, closures
// and frication that tell one consonant from another lie under the noise
// while the vowels, the loud part, stay. A consonant heard for another
// consonant, or dropped or added, costs this share of its measured cost;
// vowel is one flag per phone (empty: the vowels are not known, and the
// costs are kept). Decoys that lay far from COMPUTER by their consonants
// alone (IMMUNE, PUTE) took it away at 10 dB.
inline constexpr double kConsonantShareInNoise = 0.5;
PhoneCosts heard_in_noise(const PhoneCosts& costs, const std::vector<bool>& vowel);

inline constexpr double kBeyond = std::numeric_limits<double>::infinity();

// The weighted edit distance between a and b, or kBeyond once it must exceed
// limit (the alignment stops as soon as a whole row does).
double pronunciation_distance(const PhoneCosts& costs, const Phones& a, const Phones& b,
                              double limit = kBeyond);

// A lower bound of the distance from the lengths alone.
double length_bound(const PhoneCosts& costs, std::size_t a, std::size_t b);

}  // namespace vrz::packbuild
