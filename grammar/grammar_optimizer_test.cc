/*
 * Checks the optimizer through whole grammar runs and, in one test, by calling insert_sequence
 * directly. The runs compare the exact text of the command lines, spaces included, and the numbers
 * that words and slots end up with. The expected texts depend on the flags, on the order of the
 * commands and on write_grammar closing the last line with a bracket and a full stop.
 */
#include "grammar/grammar_optimizer.h"

#include <gtest/gtest.h>

#include "grammar/testing/grammar_test_fixture.h"

namespace vrz {
namespace {

using testing::config_with_commands;
using testing::GrammarWorld;
using Lines = std::vector<std::string>;

// The command-rule lines (after "_KO   ---> (") for the given commands.
Lines command_rule(const std::vector<std::string>& commands, bool stabilizer, bool state_detection) {
  GrammarWorld w;
  w.config = config_with_commands(commands);
  w.options.stabilizer = stabilizer;
  w.options.state_detection = state_detection;
  w.generate();
  const Lines& lines = w.tables.grammar_lines;
  // The scan has no bound of its own and relies on the frame that write_grammar puts before the
  // commands. The expected trees also need the optimizer on, which is left at its default here.
  std::size_t ko = 0;
  while (lines[ko] != "_KO   ---> (") ++ko;
  return Lines(lines.begin() + static_cast<std::ptrdiff_t>(ko) + 1, lines.end());
}

TEST(GrammarOptimizer, TreesForEveryFlagCombination) {
  struct Case {
    std::vector<std::string> commands;
    bool stabilizer;
    bool state_detection;
    Lines expected;
  };
  // The double spaces are part of the format: a branching node writes a space after its bracket,
  // and each leaf writes one before its word.
  const Case cases[] = {
      {{"LICHT AN", "LICHT AUS", "MUSIK"}, true, true,
       {"     LICHT [  AN |  AUS | _EXITS  ] | ", "     MUSIK )."}},
      {{"LICHT AN", "LICHT AUS", "MUSIK"}, false, false,
       {"     LICHT (  AN |  AUS ) | ", "     MUSIK )."}},
      {{"LICHT AN", "LICHT AUS", "MUSIK"}, false, true,
       {"     LICHT [  AN |  AUS ] | ", "     MUSIK )."}},
      {{"LICHT AN", "LICHT AUS", "MUSIK"}, true, false,
       {"     LICHT (  AN |  AUS | _EXITS  ) | ", "     MUSIK )."}},
      {{"LICHT AN", "LICHT"}, false, false, {"     LICHT [  AN ] )."}},
      {{"LICHT", "LICHT AN"}, false, false, {"     LICHT [  AN ] )."}},
      {{"A B", "A B C"}, true, true, {"     A B [  C | _EXITS  ] )."}},
      {{"A", "A B", "A C"}, false, false, {"     A [  (  B |  C )  ] )."}},
      {{"A", "A B", "A C"}, true, true, {"     A [  B |  C | _EXITS  ] )."}},
      {{"LICHT AN"}, true, true, {"     LICHT ( AN | _EXITS )  )."}},
      {{"MUSIK"}, true, true, {"     MUSIK )."}},
      {{"D E", "A B", "A C", "D F"}, false, false, {"     D (  E |  F ) | ", "     A (  B |  C ) )."}},
      {{"C D", "A B", "C E", "A F"}, false, false,
       {"     C (  D |  E ) | ", "     A B | ", "     A F )."}},
      {{"A B C", "A B D", "A E"}, false, false, {"     A (  B (  C |  D ) |  E ) )."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_rule(c.commands, c.stabilizer, c.state_detection), c.expected)
        << c.commands[0] << " stabilizer " << c.stabilizer << " state " << c.state_detection;
  }
}

TEST(GrammarOptimizer, RenumbersWordsInWrittenOrder) {
  GrammarWorld w;
  w.config = config_with_commands({"B X", "A Y", "B Z"});
  w.generate();
  // Written order: B, X, Z, then A, Y; numbering continues after the magic part (0..7).
  EXPECT_EQ(w.tables.word_index.at("B"), 8);
  EXPECT_EQ(w.tables.word_index.at("X"), 9);
  EXPECT_EQ(w.tables.word_index.at("Z"), 10);
  EXPECT_EQ(w.tables.word_index.at("A"), 11);
  EXPECT_EQ(w.tables.word_index.at("Y"), 12);
  // Entries stay in configuration order: A Y is the second command and keeps entry 1, although its
  // words are numbered after those of B Z.
  EXPECT_EQ(w.tables.slot_table[0], (std::vector<std::int32_t>{8, 9}));
  EXPECT_EQ(w.tables.slot_table[1], (std::vector<std::int32_t>{11, 12}));
  EXPECT_EQ(w.tables.slot_table[2], (std::vector<std::int32_t>{8, 10}));
}

TEST(GrammarOptimizer, InsertSequenceMarksWhereShorterCommandEnds) {
  CommandTreeNode root{"A", {}};
  EXPECT_FALSE(insert_sequence(root, {"B", "C"}, 0, false));
  // The bare root counts as the end of a command A, so adding A B creates the empty marker first
  // and B after it. Adding A B C later does the same one level down.
  EXPECT_TRUE(insert_sequence(root, {"A", "B"}, 0, false));
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0]->word, "");
  EXPECT_EQ(root.children[1]->word, "B");
  EXPECT_TRUE(insert_sequence(root, {"A", "B", "C"}, 0, false));
  ASSERT_EQ(root.children[1]->children.size(), 2u);
  EXPECT_EQ(root.children[1]->children[0]->word, "");
}

}  // namespace
}  // namespace vrz
