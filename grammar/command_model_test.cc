/*
 * Runs build_command on a small world and checks text, sequence, slots and numbering. The build
 * helper parses the configuration anew on each call, while word index, slot table and settings
 * stay in the world, so successive calls see what earlier ones left there.
 */
#include "grammar/command_model.h"

#include <gtest/gtest.h>

#include "grammar/testing/grammar_test_fixture.h"

namespace vrz {
namespace {

using testing::GrammarWorld;

struct Built {
  std::string text;
  WordSequence sequence;
};

Built build(GrammarWorld& w, std::int32_t number, std::int32_t& next) {
  std::vector<std::string> rule_lines;
  const Configuration configuration = Configuration::from_lines(w.config);
  CommandContext context{configuration, w.vocabulary, w.tables.word_index, next, w.tables.slot_table,
                         w.registry, rule_lines, w.settings};
  Built built;
  built.text = build_command(context, number, built.sequence);
  return built;
}

TEST(CommandModel, SectionsSlotsAndNumbers) {
  GrammarWorld w;
  w.config = {"__COMMAND1:", "LICHT AN", "__COMMAND3:", "LICHT  AUS"};
  std::int32_t next = 10;
  EXPECT_EQ(build(w, 1, next).text, "      LICHT AN |");
  EXPECT_EQ(build(w, 2, next).text, "");
  Built third = build(w, 3, next);
  EXPECT_EQ(third.text, "      LICHT  AUS |");
  EXPECT_EQ(third.sequence, (WordSequence{"LICHT", "AUS"}));
  // LICHT keeps number 10 on its second use, so AUS takes 12; the absent command 2 leaves an empty
  // entry.
  EXPECT_EQ(w.tables.slot_table,
            (CommandSlotTable{{10, 11}, {}, {10, 12}}));
  EXPECT_EQ(next, 13);
  EXPECT_EQ(w.settings.recognition_lines,
            (std::vector<std::string>{"Command0:      LICHT AN ", "Command1:      LICHT  AUS "}));
}

TEST(CommandModel, LastSectionLosesItsLastLineWhenItHasSeveral) {
  GrammarWorld w;
  w.config = {"__COMMAND1:", "LICHT AN", "MUSIK"};
  std::int32_t next = 0;
  // If MUSIK were not dropped, the section would have two lines and end in error 9.
  EXPECT_EQ(build(w, 1, next).text, "      LICHT AN |");
}

TEST(CommandModel, UnknownWordIsKeptInTextWithoutNumber) {
  GrammarWorld w;
  w.write_extensions({{"NUMBER", "LRS-44.bin", {"EINS"}, {}}});
  w.config = {"__COMMAND1:", "A B QUUX C D E"};
  std::int32_t next = 0;
  Built built = build(w, 1, next);
  EXPECT_EQ(built.text, "      A B QUUX C D E |");
  EXPECT_EQ(built.sequence.size(), 6u);
  // Six words pass the limit of five because QUUX stores no number.
  EXPECT_EQ(w.tables.slot_table[0], (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace vrz
