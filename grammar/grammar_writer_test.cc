/*
 * Runs whole grammar generations on small configurations and compares the exact rule lines, word
 * lists, word numbers, slot table and report lines, or the exit status and message when the run
 * must end. Each test sets up its own GrammarWorld, changes its configuration, options, vocabulary
 * or magic table, and then generates. The world parses its configuration inside generate() and
 * takes over the new tables only after generation completes, so changes belong before that call
 * and expectations after it. Spaces are part of the compared text.
 */
#include "grammar/grammar_writer.h"

#include <gtest/gtest.h>

#include "grammar/testing/grammar_test_fixture.h"

namespace vrz {
namespace {

using testing::config_with_commands;
using testing::error_block;
using testing::GrammarWorld;
using Lines = std::vector<std::string>;

// The entry rule of the default world: the magic word, three variants for the default fuzzy value
// of 3, the stabilizer words and then the command rule as the other branch.
const std::string kEntry =
    "_Entry   ---> (COMPUTER | V6 | V5 | V4 | MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) | _KO .";
const std::string kExits = "_EXITS ---> ( MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) .";

// Words are numbered from _SIL at 0, then the seven entries of magic_words as 1 to 7, then the
// command words as they first appear: LICHT 8, AN 9, AUS 10, MUSIK 11. The repeated LICHT keeps
// its number, so the first two slots both begin with 8.
TEST(GrammarWriter, EightLineConfigurationWithOptimizer) {
  GrammarWorld w;
  w.config = config_with_commands({"LICHT AN", "LICHT AUS", "MUSIK"});
  std::string text = w.generate();
  // Both LICHT commands share one line with their second words in brackets, where _EXITS is one
  // more alternative. MUSIK has a single word and gets no bracket.
  EXPECT_EQ(w.tables.grammar_lines,
            (Lines{"start( _Entry ).", kEntry, kExits, "_KO   ---> (",
                   "     LICHT [  AN |  AUS | _EXITS  ] | ", "     MUSIK )."}));
  EXPECT_EQ(text, "start( _Entry ).\n" + kEntry + "\n" + kExits +
                      "\n_KO   ---> (\n     LICHT [  AN |  AUS | _EXITS  ] | \n     MUSIK ).");
  EXPECT_EQ(w.tables.magic_words,
            (Lines{"COMPUTER", "V6", "V5", "V4", "MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}));
  EXPECT_EQ(w.tables.exit_words, (Lines{"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}));
  EXPECT_EQ(w.tables.magic_line_list, (Lines{"COMPUTER"}));
  EXPECT_EQ(w.tables.word_index.at("_SIL"), 0);
  EXPECT_EQ(w.tables.word_index.at("UNTERHALTUNG"), 7);
  EXPECT_EQ(w.tables.word_index.at("MUSIK"), 11);
  // The table has 40 entries however few commands there are. ASSERT ends the test here on a wrong
  // size, before the indexing below could run past the end.
  ASSERT_EQ(w.tables.slot_table.size(), 40u);
  EXPECT_EQ(w.tables.slot_table[0], (std::vector<std::int32_t>{8, 9}));
  EXPECT_EQ(w.tables.slot_table[1], (std::vector<std::int32_t>{8, 10}));
  EXPECT_EQ(w.tables.slot_table[2], (std::vector<std::int32_t>{11}));
  EXPECT_TRUE(w.tables.slot_table[3].empty());
  // The report counts commands from 1 and the slot table from 0, so Command1 belongs to
  // slot_table[0].
  EXPECT_EQ(w.settings.recognition_lines,
            (Lines{"MagicWord:  COMPUTER", "Command1:      LICHT AN ", "Command2:      LICHT AUS ",
                   "Command3:      MUSIK "}));
}

// Without the optimizer LICHT is repeated on each line and _EXITS no longer appears inside the
// command rule, though its own rule is still written.
TEST(GrammarWriter, EightLineConfigurationWithoutOptimizer) {
  GrammarWorld w;
  w.config = config_with_commands({"LICHT AN", "LICHT AUS", "MUSIK"});
  w.options.optimizer = false;
  w.generate();
  EXPECT_EQ(w.tables.grammar_lines,
            (Lines{"start( _Entry ).", kEntry, kExits, "_KO   ---> (", "      LICHT AN |",
                   "      LICHT AUS |", "      MUSIK )."}));
}

// Variants are taken from position 6 downwards, so fuzzy 3 gives V6, V5 and V4, and V7 is not used
// even at 9. Zero and negative values add none. With six variants there is no position 6, and
// fuzzy 7 yields the six from V5 to V0.
TEST(GrammarWriter, FuzzyChoosesVariantsFromPositionSixDown) {
  struct Case {
    std::int32_t fuzzy;
    std::vector<std::string> variants;
    Lines expected;
  };
  const std::vector<std::string> eight{"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7"};
  const std::vector<std::string> six{"V0", "V1", "V2", "V3", "V4", "V5"};
  const Case cases[] = {
      {0, eight, {"COMPUTER"}},
      {-1, eight, {"COMPUTER"}},
      {1, eight, {"COMPUTER", "V6"}},
      {3, eight, {"COMPUTER", "V6", "V5", "V4"}},
      {7, eight, {"COMPUTER", "V6", "V5", "V4", "V3", "V2", "V1", "V0"}},
      {9, eight, {"COMPUTER", "V6", "V5", "V4", "V3", "V2", "V1", "V0"}},
      {7, six, {"COMPUTER", "V5", "V4", "V3", "V2", "V1", "V0"}},
      {INT32_MIN, eight, {"COMPUTER"}},
  };
  for (const Case& c : cases) {
    GrammarWorld w;
    w.magic_table["COMPUTER"] = c.variants;
    w.options.fuzzy = c.fuzzy;
    w.config = config_with_commands({"MUSIK"});
    w.generate();
    Lines expected = c.expected;
    expected.insert(expected.end(), {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"});
    // The printed number alone does not tell the two cases with fuzzy 7 apart; the length of the
    // lists does.
    EXPECT_EQ(w.tables.magic_words, expected) << c.fuzzy;
  }
}

// V5 is both a variant and a command, and the command wins. Its place is not refilled: fuzzy 3
// leaves V6 and V4, without moving on to V3.
TEST(GrammarWriter, VariantUsedAsOneWordCommandIsDroppedInSecondPass) {
  GrammarWorld w;
  w.config = config_with_commands({"LICHT AN", "V5"});
  w.generate();
  EXPECT_EQ(w.tables.magic_words,
            (Lines{"COMPUTER", "V6", "V4", "MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}));
  EXPECT_TRUE(w.tables.conflict_words.empty());
  EXPECT_EQ(w.tables.grammar_lines[1],
            "_Entry   ---> (COMPUTER | V6 | V4 | MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) | _KO .");
  // The report lists the lines of the last pass only.
  EXPECT_EQ(w.settings.recognition_lines,
            (Lines{"MagicWord:  COMPUTER", "Command1:      LICHT AN ", "Command2:      V5 "}));
}

// Unlike a variant, a magic word or stabilizer word is not given up in favour of a command; the
// run ends instead.
TEST(GrammarWriter, MagicOrStabilizerWordAsCommandIsErrorEighteen) {
  for (const char* command : {"COMPUTER", "PARLOVERSUM"}) {
    GrammarWorld w;
    w.config = config_with_commands({"LICHT AN", command});
    std::string printed;
    EXPECT_EQ(w.generate_failing(&printed), 18);
    EXPECT_EQ(printed, error_block(18, "Magic word cannot be used for a command."));
  }
}

// JARVIS is in the magic table but not in the vocabulary, so it stays in magic_line_list and is
// left out of the entry rule. Its variants V6, V5 and V4 equal those of COMPUTER and appear once.
// The stabilizer option stays on; only the flag in the tables turns false.
TEST(GrammarWriter, NoStabilizerWordInVocabulary) {
  GrammarWorld w;
  w.vocabulary = Vocabulary(WordList{"COMPUTER", "V4", "V5", "V6", "LICHT", "AN", "AUS"});
  w.magic_table["JARVIS"] = {"V0", "V1", "V2", "V3", "V4", "V5", "V6"};
  w.config = {"__MAGIC WORD:", "COMPUTER", "JARVIS", "__COMMAND1:", "LICHT AN", "__COMMAND2:",
              "LICHT AUS"};
  testutil::CapturedOutput captured;
  w.generate();
  EXPECT_FALSE(w.tables.stabilizer);
  EXPECT_EQ(captured.out(),
            "\n  !!!! Warning !!!!\n   *** Used Lexibank is limited *** \n  WC:20\n"
            "\n  !!!! Warning !!!!\n  Used Lexibank is compatible, but may not use all features "
            "of VoderuRodazeze!\n  WC:5\n");
  EXPECT_EQ(w.tables.grammar_lines,
            (Lines{"start( _Entry ).", "_Entry   ---> (COMPUTER | V6 | V5 | V4 ) | _KO .",
                   "_KO   ---> (", "     LICHT [  AN |  AUS ] )."}));
  EXPECT_EQ(w.tables.magic_line_list, (Lines{"COMPUTER", "JARVIS"}));
  EXPECT_EQ(w.settings.recognition_lines[0], "MagicWord:  COMPUTER");
}

TEST(GrammarWriter, MagicSectionDirectlyFollowedByCommand) {
  GrammarWorld w;
  w.config = {"__MAGIC WORD:", "__COMMAND1:", "MUSIK"};
  w.generate();
  EXPECT_EQ(w.tables.grammar_lines,
            (Lines{"start( _Entry ).", "_Entry   ---> ( ) | _KO .", "_EXITS ---> (  ) .",
                   "_KO   ---> (", "     MUSIK )."}));
  EXPECT_EQ(w.settings.recognition_lines[0], "MagicWord:  __COMMAND1:");
}

// The empty variant at position 5 uses up one of the three places and remains in magic_words,
// while the entry rule skips it. Switching the stabilizer off does not remove the stabilizer words
// from either list.
TEST(GrammarWriter, EmptyVariantIsLeftOutOfEntryWithWarning) {
  GrammarWorld w;
  w.magic_table["COMPUTER"] = {"V0", "V1", "V2", "V3", "V4", "", "V6"};
  w.options.stabilizer = false;
  w.config = config_with_commands({"MUSIK"});
  testutil::CapturedOutput captured;
  w.generate();
  EXPECT_EQ(w.tables.magic_words,
            (Lines{"COMPUTER", "V6", "", "V4", "MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}));
  EXPECT_EQ(w.tables.grammar_lines[1],
            "_Entry   ---> (COMPUTER | V6 | V4 | MIRANDOL | PARLOVERSUM | UNTERHALTUNG ) | _KO .");
  EXPECT_NE(captured.out().find("WC:5"), std::string::npos);
}

TEST(GrammarWriter, Errors) {
  struct Case {
    LineList config;
    int status;
    std::string message;
  };
  // The last case has two spaces in its third command and still counts as a duplicate, because
  // commands are compared by their words and not by their raw line.
  const Case cases[] = {
      {{"__COMMAND1:", "MUSIK"}, 5, "Wrong grammar for Magic Word"},
      {{"__COMMAND1:", "MUSIK", "__MAGIC WORD:"}, 5, "Magic Word is missing"},
      {{"__MAGIC WORD:", "COMPUTER", "__NOISE:", "QUIET", "__COMMAND1:", "MUSIK"}, 5,
       "Too many Magic Words"},
      {{"__MAGIC WORD:", "HAL", "__COMMAND1:", "MUSIK"}, 15,
       ">HAL< isnot a valid magic word in your vocab"},
      {{"__MAGIC WORD:", "COMPUTER"}, 7,
       "No command found (at least one __COMMAND section is needed)"},
      {{"__MAGIC WORD:", "COMPUTER", "__COMMAND1:", "A B C D E F"}, 8,
       "Too long word-sequence (Max 5 words):  A B C D E F"},
      {{"__MAGIC WORD:", "COMPUTER", "__COMMAND1:", "A", "B", "__NOISE:", "QUIET"}, 9,
       "Too many slots for __COMMAND1:"},
      {config_with_commands({"LICHT AN", "MUSIK", "LICHT  AN"}), 13,
       "Duplicate Command \" LICHT AN \""},
  };
  for (const Case& c : cases) {
    GrammarWorld w;
    w.config = c.config;
    std::string printed;
    EXPECT_EQ(w.generate_failing(&printed), c.status) << c.message;
    EXPECT_EQ(printed, error_block(c.status, c.message));
  }
}

// A list of six variants works, as the fuzzy cases show, but one of five ends the run instead of
// quietly giving fewer variants.
TEST(GrammarWriter, ShortVariantListIsInternalError125) {
  GrammarWorld w;
  w.magic_table["COMPUTER"] = {"V0", "V1", "V2", "V3", "V4"};
  w.config = config_with_commands({"MUSIK"});
  std::string printed;
  EXPECT_EQ(w.generate_failing(&printed), 125);
  EXPECT_EQ(printed,
            "\n Internal Error\n Please report this bug\n EC:125\n"
            "\n VoderuRodazeze has is ended with errors.\n");
}

}  // namespace
}  // namespace vrz
