/*
 * Runs edit scripts over small base sequences and compares the resulting phones, then checks how
 * scripts that stop in the middle of an operation are reported and applied.
 */
#include "language/edit_script.h"

#include <gtest/gtest.h>

namespace vrz::language {
namespace {

struct ScriptCase {
  const char* name;
  PhoneSequence base;
  std::vector<std::uint8_t> script;
  PhoneSequence expected;
};

TEST(EditScript, AppliesReplaceInsertAndDelete) {
  // In the last row 0xBF is an insert at target 63. Copying stops when the two base phones run
  // out, so the new phone lands at the end instead of at position 63.
  const std::vector<ScriptCase> cases = {
      {"inserts on an empty base", {}, {0x80, 0x07, 0x81, 0x02}, {7, 2}},
      {"replace", {5, 6, 7}, {0x41, 0x09}, {5, 9, 7}},
      {"delete", {5, 6, 7}, {0x01}, {5, 7}},
      {"insert", {5, 6, 7}, {0x82, 0x04}, {5, 6, 4, 7}},
      {"targets count deleted phones", {5, 6, 7}, {0x01, 0x82, 0x04}, {5, 4, 7}},
      {"high delete bytes", {5, 6, 7}, {0xC0}, {6, 7}},
      {"empty script keeps the base", {5, 6, 7}, {}, {5, 6, 7}},
      {"replace past the base appends", {}, {0x45, 0x03}, {3}},
      {"delete past the base drops nothing", {5}, {0x01, 0x00}, {5}},
      {"targets beyond the base", {5, 6}, {0xBF, 0x01}, {5, 6, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(apply_edit_script(c.base, c.script), c.expected) << c.name;
  }
}

TEST(EditScript, CompleteScriptsEndWithAWholeOperation) {
  EXPECT_TRUE(is_complete_script(std::vector<std::uint8_t>{}));
  // 0x80 takes 0x01 as its operand, and 0x02 is then a one-byte removal, so the walk ends exactly
  // at size 3.
  EXPECT_TRUE(is_complete_script(std::vector<std::uint8_t>{0x80, 0x01, 0x02}));
  EXPECT_FALSE(is_complete_script(std::vector<std::uint8_t>{0x80}));
  EXPECT_FALSE(is_complete_script(std::vector<std::uint8_t>{0x01, 0x41}));
  // An incomplete last operation is left out rather than read past the end.
  EXPECT_EQ(apply_edit_script({5, 6}, std::vector<std::uint8_t>{0x80, 0x03, 0x41}),
            (PhoneSequence{3, 5, 6}));
}

}  // namespace
}  // namespace vrz::language
