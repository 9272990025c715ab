#include "vocab/magic_word_variants.h"

#include <gtest/gtest.h>

namespace vrz {
namespace {

using Words = std::vector<std::string>;

TEST(MagicWordVariants, TheFuzzyValueCountsDownFromTheSeventhVariant) {
  const Words eight = {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7"};
  const Words five = {"V0", "V1", "V2", "V3", "V4"};
  struct Case {
    const Words& table;
    std::int64_t fuzzy;
    Words expected;
  };
  const Case cases[] = {
      {eight, 0, {}},
      {eight, -1, {}},
      {eight, 1, {"V6"}},
      {eight, 3, {"V6", "V5", "V4"}},
      {eight, 7, {"V6", "V5", "V4", "V3", "V2", "V1", "V0"}},
      {eight, 99, {"V6", "V5", "V4", "V3", "V2", "V1", "V0"}},  // the eighth is never heard
      {five, 3, {"V4"}},                                        // positions past the end are skipped
  };
  for (const Case& c : cases) EXPECT_EQ(fuzzy_variants(c.table, c.fuzzy), c.expected) << c.fuzzy;
}

TEST(MagicWordVariants, AGroupListsTheAcceptedVariantsInTableOrderUpToFive) {
  const Words table = {"JBB", "WIUJNAF", "RGLFIITKM", "BNNIGGKYY", "FUGDBSRRY", "DIWZ", "OWRUBSL"};
  // Heard for this magic word at fuzzy 5: positions 6 to 2.
  std::set<std::string> accepted = {"OWRUBSL", "DIWZ", "FUGDBSRRY", "BNNIGGKYY", "RGLFIITKM"};
  EXPECT_EQ(group_variants(table, accepted), (Words{"RGLFIITKM", "BNNIGGKYY", "FUGDBSRRY", "DIWZ", "OWRUBSL"}));
  // The other magic word accepts the first two as well: they take two
  // places ahead of this word's own, and DIWZ and OWRUBSL find no room.
  accepted.insert({"JBB", "WIUJNAF"});
  EXPECT_EQ(group_variants(table, accepted), (Words{"JBB", "WIUJNAF", "RGLFIITKM", "BNNIGGKYY", "FUGDBSRRY"}));
  EXPECT_EQ(group_variants(table, {}), Words{});
}

}  // namespace
}  // namespace vrz
