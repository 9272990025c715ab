// Pronunciation variants: for every grammar word with several dictionary
// entries, up to the variant maximum, parallel words named after it ("AN+1",
// "AN+2", ...) and parallel arcs wherever the word is carried.
#pragma once

namespace vrz::netcomp {

class NetCompiler;

// add_variants results besides 0.
inline constexpr int kVariantsFailed = 1;       // a table could not grow
inline constexpr int kVariantsUncountable = 2;  // the lexicon could not count a word's entries

// Adds the variant words and arcs (the variant maximum is 2 or more). Each
// new arc follows the arc it copies in its sentence node's list.
int add_variants(NetCompiler& engine);

}  // namespace vrz::netcomp
