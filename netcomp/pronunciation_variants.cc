#include "netcomp/pronunciation_variants.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "netcomp/compile_error.h"
#include "netcomp/grow_table.h"
#include "language/lexicon.h"

namespace vrz::netcomp {
namespace {

// Positions of the arcs that carry each word, in arc order.
std::map<std::int32_t, std::vector<std::size_t>> arcs_by_word(const std::vector<WordArc>& arcs) {
  std::map<std::int32_t, std::vector<std::size_t>> carried;
  for (std::size_t a = 0; a < arcs.size(); ++a) carried[arcs[a].word].push_back(a);
  return carried;
}

// Adds the variant word named after word and number, and an arc for it
// beside each of the given arcs.
void add_variant(WordNetwork& network, const std::string& word, int number,
                 const std::vector<std::size_t>& carrying_arcs) {
  const std::string name = word + "+" + std::to_string(number);
  // The word file and the recognizer hold names of kMaxNameLength characters.
  if (name.size() > kMaxNameLength) raise_compile_error("Error: variant word name too long\n");
  network.add_word(name);
  const std::int32_t word_number = network.find_word(name) + 2;
  for (const std::size_t a : carrying_arcs) {
    const WordArc old_arc = network.arcs[a];
    const std::int32_t position =
        append_entry(network.arcs, kArcTableStep,
                     WordArc{old_arc.from, old_arc.to, word_number, old_arc.next_arc});
    network.arcs[a].next_arc = position + 1;
  }
}

VariantsResult add_all_variants(language::Lexicon* lexicon, WordNetwork& network,
                                const ExpansionState& expansion) {
  const int variant_max = expansion.settings.variant_max;
  // Only the arcs the parse made carry grammar words; the index is built
  // before any arc is added, so new arcs are never copied again.
  const auto carried = arcs_by_word(network.arcs);
  const auto grammar_words = static_cast<std::size_t>(expansion.grammar_word_count);
  for (std::size_t j = 0; j < grammar_words; ++j) {
    const std::string word = network.words[j];
    if (word.starts_with(kSilenceWord)) continue;
    int count = 0;
    if (lexicon == nullptr || lexicon->count_pronunciations(word, count) != 0) {
      return VariantsResult::kUncountable;
    }
    if (expansion.settings.base_pronunciation_only) ++count;  // the base pronunciation is one more
    if (count < 2) continue;
    const int variants = std::min(variant_max, count);
    const auto found = carried.find(static_cast<std::int32_t>(j) + 2);
    static const std::vector<std::size_t> kNoArcs;
    for (int k = 1; k < variants; ++k) {
      add_variant(network, word, k, found == carried.end() ? kNoArcs : found->second);
    }
  }
  return VariantsResult::kAdded;
}

}  // namespace

VariantsResult add_variants(language::Lexicon* lexicon, WordNetwork& network, ExpansionState& expansion) {
  VariantsResult result = VariantsResult::kFailed;
  run_checked(expansion.failure,
              [&] { result = add_all_variants(lexicon, network, expansion); });
  return result;
}

}  // namespace vrz::netcomp
