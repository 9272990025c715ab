/*
 * Generates grammars from small configurations and checks how an extension key such as NUMBER
 * shows up in the grammar lines, the word index and the slot table. Each test builds its own
 * world, writes a language pack into it and only then generates. The key takes one slot with an ID
 * of its own, while the words behind it get ordinary word numbers. Two tests expect the run to end
 * and compare the exit status and the printed block.
 */
#include <gtest/gtest.h>

#include "grammar/testing/grammar_test_fixture.h"

namespace vrz {
namespace {

using packbuild::ExtensionSource;
using testing::config_with_commands;
using testing::GrammarWorld;
using Lines = std::vector<std::string>;

const ExtensionSource kNumber{"NUMBER", "LRS-44.bin", {"EINS", "|", "ZWEI"}, {{"EINS", 1}, {"ZWEI", 2}}};

void add_numbers(GrammarWorld& w) {
  // The extension's words must be in the vocabulary too, since a missing one ends the run with
  // error 17.
  WordList words = testing::default_vocabulary();
  words.push_back("EINS");
  words.push_back("ZWEI");
  w.vocabulary = Vocabulary(words);
  w.write_extensions({{"LEER", "LRS-45.bin", {"A"}, {}}, kNumber});
}

TEST(GrammarExtensions, ExtensionUsedTwiceGivesOneRuleAndOneId) {
  for (bool optimizer_off : {false, true}) {
    GrammarWorld w;
    add_numbers(w);
    w.options.optimizer = !optimizer_off;
    w.config = config_with_commands({"LICHT NUMBER", "MUSIK NUMBER"});
    w.generate();
    const Lines& lines = w.tables.grammar_lines;
    ASSERT_GE(lines.size(), 3u);
    // Extension rules are appended after the command lines, so the rule forms the tail whether or
    // not the optimizer rewrote those lines.
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"NUMBER ---> (    ", " EINS | ZWEI", "\n)."}));
    EXPECT_EQ(w.tables.slot_table[0][1], 257);
    EXPECT_EQ(w.tables.slot_table[1][1], 257);
    EXPECT_EQ(w.tables.word_index.count("NUMBER"), 0u);
  }
}

TEST(GrammarExtensions, OptimizerNumbersRuleWordsWhereTheKeyIsWritten) {
  GrammarWorld w;
  add_numbers(w);
  w.config = config_with_commands({"MUSIK NUMBER", "LICHT AN"});
  w.generate();
  // Magic part 0..7, then MUSIK, the rule's words, LICHT, AN.
  EXPECT_EQ(w.tables.word_index.at("MUSIK"), 8);
  EXPECT_EQ(w.tables.word_index.at("EINS"), 9);
  EXPECT_EQ(w.tables.word_index.at("ZWEI"), 10);
  EXPECT_EQ(w.tables.word_index.at("LICHT"), 11);
  EXPECT_EQ(w.tables.slot_table[0], (std::vector<std::int32_t>{8, 257}));
  EXPECT_EQ(w.tables.slot_table[1], (std::vector<std::int32_t>{11, 12}));
  EXPECT_EQ(w.tables.grammar_lines[4], "     MUSIK ( NUMBER | _EXITS )  | ");
}

TEST(GrammarExtensions, SecondPassDefinesTheRuleAgain) {
  for (bool optimizer_off : {false, true}) {
    GrammarWorld w;
    add_numbers(w);
    w.options.optimizer = !optimizer_off;
    // V6 is a variant of COMPUTER and here also a one-word command, the kind of collision that
    // makes generation run a second pass.
    w.config = config_with_commands({"LICHT NUMBER", "V6"});
    std::string text = w.generate();
    EXPECT_NE(text.find("\nNUMBER ---> (    \n EINS | ZWEI\n\n)."), std::string::npos)
        << optimizer_off;
  }
}

TEST(GrammarExtensions, WordNumberReachingTheExtensionIdsIsErrorFourteen) {
  GrammarWorld w;
  WordList words = testing::default_vocabulary();
  ExtensionSource big{"BIG", "LRS-44.bin", {}, {}};
  // With 0..7 taken by the magic part and 8 by LICHT, N0 would get 9 and N249 would get 258, past
  // the limit of 256 in the message.
  for (int i = 0; i < 250; ++i) {
    std::string word = "N" + std::to_string(i);
    words.push_back(word);
    if (i) big.words.push_back("|");
    big.words.push_back(word);
  }
  w.vocabulary = Vocabulary(words);
  w.write_extensions({big});
  w.config = config_with_commands({"LICHT BIG"});
  std::string printed;
  EXPECT_EQ(w.generate_failing(&printed), 14);
  EXPECT_EQ(printed, testing::error_block(14, "Too many different words (Max 256)"));
}

TEST(GrammarExtensions, ExtensionWordMissingFromVocabularyIsErrorSeventeen) {
  GrammarWorld w;
  w.write_extensions({kNumber});
  w.config = config_with_commands({"LICHT NUMBER"});
  std::string printed;
  EXPECT_EQ(w.generate_failing(&printed), 17);
  EXPECT_EQ(printed, testing::error_block(17, "Numbers are not fully in vocabulary"));
}

}  // namespace
}  // namespace vrz
