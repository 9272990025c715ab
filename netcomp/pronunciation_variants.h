// Pronunciation variants: for every grammar word with several dictionary
// entries, up to the variant maximum, parallel words named after it ("AN+1",
// "AN+2", ...) and parallel arcs wherever the word is carried.
#pragma once

#include "netcomp/expansion_state.h"
#include "netcomp/word_network.h"

namespace vrz::language {
class Lexicon;
}  // namespace vrz::language

namespace vrz::netcomp {

enum class VariantsResult {
  kAdded,
  kFailed,       // a table could not grow, a name too long (expansion.failure)
  kUncountable,  // no lexicon, or it could not count a word's entries
};

// Adds the variant words and arcs of the grammar words (the first
// expansion.grammar_word_count of the word table) by the expansion's
// settings (the variant maximum is 2 or more). Each new arc follows the arc
// it copies in its sentence node's list.
VariantsResult add_variants(language::Lexicon* lexicon, WordNetwork& network, ExpansionState& expansion);

}  // namespace vrz::netcomp
