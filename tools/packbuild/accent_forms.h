// The forms a magic word takes in the mouths of speakers whose accent the
// dictionary does not spell, so that no decoy is chosen that such a speaker's
// magic word would be heard as. The dictionary's English is rhotic; in
// non-rhotic accents (southern British, Australian, the synthesisers' British
// voices) ER is said as AH and an R after a vowel is silent unless a vowel
// follows: JASPER becomes JH AE S P AH, beside ASTA and KASSA. Tested by
// magic_word_decoys_test.cc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/packbuild/pronunciation_distance.h"

namespace vrz::packbuild {

// The phones the accents change, by phone number, and which phones are vowels.
struct AccentPhones {
  std::uint8_t er = 0;  // the r-coloured vowel
  std::uint8_t ah = 0;  // the vowel it becomes
  std::uint8_t r = 0;   // the consonant
  std::vector<bool> vowel;
};

// The phones of a pack whose phone table names ER, AH and R, vowel being
// one flag per phone; none otherwise (no accent is known for other tables).
std::optional<AccentPhones> accent_phones(const std::vector<std::string>& phone_table, std::vector<bool> vowel);

// The pronunciations, then each one's non-rhotic form where it differs from
// every form before it.
std::vector<Phones> accent_forms(const std::vector<Phones>& pronunciations, const AccentPhones& phones);

}  // namespace vrz::packbuild
