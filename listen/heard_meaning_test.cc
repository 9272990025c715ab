// Spoken numbers add up as they are said.
#include <gtest/gtest.h>

#include "listen/heard_meaning.h"

namespace vrz::listen {
namespace {

TEST(SpokenValues, CombineAsTheyAreSaid) {
  const struct {
    std::vector<std::int64_t> values;
    std::int64_t expected;
  } cases[] = {
      {{0}, 0},               // ZERO
      {{7}, 7},               // SEVEN
      {{20, 5}, 25},          // TWENTY FIVE
      {{1, 100}, 100},        // ONE HUNDRED
      {{2, 100, 50, 5}, 255}, // TWO HUNDRED FIFTY FIVE
      {{9, 100, 19}, 919},    // NINE HUNDRED NINETEEN
  };
  for (const auto& c : cases) EXPECT_EQ(combine_spoken_values(c.values), c.expected);
}

}  // namespace
}  // namespace vrz::listen
