/*
 * Checks key recognition and the search by containment, on which the parsing of a configuration
 * rests.
 */
#include "config/config_lookup.h"

#include <gtest/gtest.h>

namespace vrz {
namespace {

TEST(ConfigLookup, KeyOfLine) {
  struct Case {
    std::string line;
    std::string key;
  };
  // Leading colons are dropped and one colon is put at the end, so "::__X" gives "__X:" and a bare
  // "__NOISE" is still a key.
  const Case cases[] = {
      {"__NOISE:", "__NOISE:"},
      {"__NOISE: QUIET", "__NOISE:"},
      {"__NOISE : QUIET", "__NOISE :"},
      {"__MAGIC WORD:", "__MAGIC WORD:"},
      {"::__X", "__X:"},
      {":__X", "__X:"},
      {"NOTE: __X", ""},
      {"__NOISE", "__NOISE:"},
      {"__BLAH", "__BLAH:"},
      {"LICHT AN", ""},
      {"_X:", ""},
      {"", ""},
      {":::", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(key_of_line(c.line), c.key) << c.line;
}

TEST(ConfigLookup, FindLineByContainment) {
  const LineList lines{"__MAGIC WORD:", "COMPUTER", "X __COMMAND1: Y", "LICHT AN"};
  EXPECT_EQ(find_line(lines, 0, "__COMMAND1:"), 2u);
  // The only match is at 2, before the start, so the answer is the line count, 4.
  EXPECT_EQ(find_line(lines, 3, "__COMMAND1:"), 4u);
  EXPECT_EQ(find_line(lines, 0, "__COMMAND10:"), 4u);
  EXPECT_TRUE(line_contains("A__COMMAND12:", "__COMMAND1"));
}

}  // namespace
}  // namespace vrz
