/*
 * Picks variants from a magic word's table list in two independent ways: by position, counting
 * down, and by membership in an accepted set, keeping table order.
 */
#include "vocab/magic_word_variants.h"

#include <algorithm>

#include "config/config_syntax.h"

namespace vrz {
namespace {

// The fuzzy value counts variant positions down from here.
constexpr std::int64_t kFirstFuzzyPosition = 6;

}  // namespace

std::vector<std::string> fuzzy_variants(const std::vector<std::string>& table_variants, std::int64_t fuzzy) {
  std::vector<std::string> variants;
  // Fuzzy 3 gives last = 3, so k runs 6, 5, 4; with 0 or -1 the loop takes no turn.
  const std::int64_t last = kFirstFuzzyPosition - std::min<std::int64_t>(fuzzy, kLargestFuzzy);
  for (std::int64_t k = kFirstFuzzyPosition; k > last; --k) {
    if (static_cast<std::size_t>(k) < table_variants.size()) {
      variants.push_back(table_variants[static_cast<std::size_t>(k)]);
    }
  }
  return variants;
}

std::vector<std::string> group_variants(const std::vector<std::string>& table_variants,
                                        const std::set<std::string>& accepted) {
  std::vector<std::string> group;
  for (const std::string& variant : table_variants) {
    // Tested before the push, so the group never grows past the limit.
    if (group.size() == kVariantGroupSize) break;
    if (accepted.count(variant) != 0) group.push_back(variant);
  }
  return group;
}

}  // namespace vrz
