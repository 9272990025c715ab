/*
 * Tests how extension words of a pack become grammar rule lines and word numbers. The
 * ExtensionPack fixture writes a pack into a temporary directory and puts a registry on it; find
 * then changes the fixture's index, next number and rule lines in place, and the tests compare all
 * of these with the registry's public tables. Calls expected to end the run go through
 * run_until_ended, which hands back the exit status and the output.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"
#include "vocab/extension_registry.h"
#include "testutil/ended_run.h"

namespace vrz {
namespace {

using packbuild::ExtensionSource;
using testutil::run_until_ended;
using testutil::TempDir;
using Lines = std::vector<std::string>;

// The "|" is a grammar operator, so it appears in the rule but gets neither a word number nor a
// value.
const ExtensionSource kNumero{"NUMERO", "LRS-44.bin", {"EINS", "|", "ZWEI"}, {{"EINS", 1}, {"ZWEI", 2}}};
const ExtensionSource kMass{"MASS", "LRS-45.bin", {"(", "DREI", ")"}, {}};

// A pack with the given extensions, and a registry on it.
struct ExtensionPack {
  explicit ExtensionPack(std::vector<ExtensionSource> extensions) { rewrite(std::move(extensions)); }
  void rewrite(std::vector<ExtensionSource> extensions) {
    packbuild::PackSource source;
    source.extensions = std::move(extensions);
    packbuild::write_pack(source, dir.path());
  }
  // Must stay declared before registry, whose initializer uses dir.path(). Members are initialized
  // in declaration order, all before the constructor body writes the pack; that works because the
  // registry reads the table only on first need.
  TempDir dir;
  ExtensionRegistry registry{dir.path().string() + "/"};
  Vocabulary vocabulary{WordList{"EINS", "ZWEI", "DREI"}};
  WordIndex index;
  std::int32_t next_word_number = 0;
  Lines rule_lines;

  std::optional<std::int32_t> find(const std::string& word) {
    return registry.find_extension_word(vocabulary, index, word, next_word_number, rule_lines);
  }
};

TEST(ExtensionExpansion, FirstUseWritesTheRuleAndNumbersItsWords) {
  ExtensionPack pack({kNumero});
  pack.index = {{"EINS", 0}};
  pack.next_word_number = 1;
  // NUMERO is the first key, so its ID is 256 + 0. EINS is already numbered and keeps 0; ZWEI
  // takes 1, and the next free number becomes 2.
  EXPECT_EQ(pack.find("NUMERO"), 256);
  EXPECT_EQ(pack.rule_lines, (Lines{"NUMERO ---> (    ", " EINS | ZWEI", "\n)."}));
  EXPECT_EQ(pack.index, (WordIndex{{"EINS", 0}, {"ZWEI", 1}}));
  EXPECT_EQ(pack.next_word_number, 2);
  EXPECT_EQ(pack.registry.expanded_keys, Lines{"NUMERO"});
  EXPECT_EQ(pack.registry.rule_tokens.at("NUMERO"), kNumero.words);
  EXPECT_EQ(pack.registry.word_values.at("NUMERO"),
            (std::map<std::string, std::int32_t>{{"EINS", 1}, {"ZWEI", 2}}));

  // A second use gets the same ID and no second rule.
  EXPECT_EQ(pack.find("NUMERO"), 256);
  // Returns false for a key already in expanded_keys, before the file, the rule lines or the
  // numbers are touched.
  EXPECT_FALSE(pack.registry.expand_extension(pack.vocabulary, pack.index, pack.rule_lines,
                                              pack.next_word_number, "NUMERO"));
  EXPECT_EQ(pack.rule_lines.size(), 3u);
  EXPECT_EQ(pack.next_word_number, 2);
}

TEST(ExtensionExpansion, IdsFollowTheTableNotTheOrderOfUse) {
  ExtensionPack pack({kNumero, kMass});
  // MASS is second in the table, so it gets 256 + 1 although it is used first. Its parentheses go
  // into the rule body, but only DREI is numbered.
  EXPECT_EQ(pack.find("MASS"), 257);
  EXPECT_EQ(pack.rule_lines, (Lines{"MASS ---> (    ", " ( DREI )", "\n)."}));
  EXPECT_EQ(pack.find("NOPE"), std::nullopt);
  // Keys are compared exactly, so a different case is an unknown word.
  EXPECT_EQ(pack.find("mass"), std::nullopt);
  EXPECT_EQ(pack.rule_lines.size(), 3u);
  EXPECT_EQ(pack.index, (WordIndex{{"DREI", 0}}));
}

TEST(ExtensionExpansion, WordAlreadyNumberedNeedsNoVocabulary) {
  ExtensionPack pack({{"NUMERO", "LRS-44.bin", {"ELF", "|", "EINS"}, {}}});
  // ELF is not in the fixture's vocabulary, but the index is asked first, so its old number 7 is
  // enough. EINS is new and passes the vocabulary test, then takes 8.
  pack.index = {{"ELF", 7}};
  pack.next_word_number = 8;
  EXPECT_EQ(pack.find("NUMERO"), 256);
  EXPECT_EQ(pack.index, (WordIndex{{"ELF", 7}, {"EINS", 8}}));
}

TEST(ExtensionExpansion, Errors) {
  struct Case {
    std::vector<std::string> words;
    std::int32_t next_word_number;
    int status;
    std::string out;
  };
  // ELF is neither numbered nor in the vocabulary. "||" counts as an operator by its characters
  // but is too long for one. Starting at 255 leaves too few numbers for two new words.
  const Case cases[] = {
      {{"EINS", "|", "ELF"}, 0, 17,
       testutil::error_block(17, "Numbers are not fully in vocabulary")},
      {{"EINS", "||", "ZWEI"}, 0, 113, testutil::internal_error_block(113)},
      {{"EINS", "|", "ZWEI"}, 255, 14,
       testutil::error_block(14, "Too many different words (Max 256)")},
  };
  for (const Case& c : cases) {
    ExtensionPack pack({{"NUMERO", "LRS-44.bin", c.words, {}}});
    pack.next_word_number = c.next_word_number;
    auto run = run_until_ended([&] { pack.find("NUMERO"); });
    EXPECT_EQ(run.status, c.status) << c.words[1];
    EXPECT_EQ(run.out, c.out) << c.words[1];
  }
}

// The table's file names come from the pack: one that would leave the pack
// directory (an endless device, a file elsewhere) is a file the pack lacks.
TEST(ExtensionExpansion, FileNameOutsideThePackIsNotFound) {
  for (const std::string name : {"SUB/LRS-44.bin", "SUB/../LRS-44.bin", "..", "."}) {
    ExtensionPack pack({{"NUMERO", "LRS-44.bin", kNumero.words, {}}});
    // Every name would reach a readable word file or directory.
    std::filesystem::create_directory(pack.dir.path() / "SUB");
    std::filesystem::copy_file(pack.dir.path() / "LRS-44.bin", pack.dir.path() / "SUB/LRS-44.bin");
    // Loads the table before files is changed. If NUMERO were in files first, loading would treat
    // it as a repeated key and leave keys empty, and the run would end with the error for a pack
    // that is too old.
    pack.registry.load_extension_table();
    pack.registry.files["NUMERO"] = name;
    auto run = run_until_ended([&] { pack.find("NUMERO"); });
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_EQ(run.err, "File : \"" + pack.dir.path().string() + "/" + name + " \" not found\n") << name;
  }
}

TEST(ExtensionExpansion, KeyWithoutFileIsInternalError117) {
  TempDir dir;
  ExtensionRegistry registry(dir.path().string() + "/");
  // Loading the table fills keys and files together, so a key without a file has to be set by
  // hand. expand_extension does not load the table, so the empty directory plays no part.
  registry.keys = {"X"};
  WordIndex index;
  std::int32_t next = 0;
  Lines lines;
  auto run = run_until_ended([&] { registry.expand_extension(Vocabulary(), index, lines, next, "X"); });
  EXPECT_EQ(run.status, 117);
}

TEST(ExtensionExpansion, AfterForgettingTheWordFileIsReadAgain) {
  ExtensionPack pack({kNumero, kMass});
  ASSERT_EQ(pack.find("NUMERO"), 256);
  // Keeps the key and the file name but changes the content, so the results show whether the file
  // was read again.
  pack.rewrite({{"NUMERO", "LRS-44.bin", {"DREI"}, {{"DREI", 3}}}, kMass});
  pack.find("NUMERO");
  EXPECT_EQ(pack.rule_lines.size(), 3u);  // still expanded: the file is not read

  pack.registry.forget_expansions();
  EXPECT_TRUE(pack.registry.expanded_keys.empty());
  EXPECT_EQ(pack.registry.rule_tokens.at("NUMERO"), kNumero.words);  // kept until re-expanded
  EXPECT_EQ(pack.find("NUMERO"), 256);
  // Rule lines are appended, so the rule of the first expansion stays in front of the new one.
  EXPECT_EQ(pack.rule_lines, (Lines{"NUMERO ---> (    ", " EINS | ZWEI", "\n).",
                                    "NUMERO ---> (    ", " DREI", "\n)."}));
  EXPECT_EQ(pack.registry.rule_tokens.at("NUMERO"), Lines{"DREI"});
  EXPECT_EQ(pack.registry.word_values.at("NUMERO"), (std::map<std::string, std::int32_t>{{"DREI", 3}}));
}

TEST(ExtensionExpansion, RegisterExtensionWords) {
  ExtensionPack pack({kNumero, kMass});
  // With the table not loaded yet the answer is false, and nothing is read.
  EXPECT_FALSE(pack.registry.register_extension_words(pack.index, "NUMERO", pack.next_word_number));
  EXPECT_TRUE(pack.registry.keys.empty());

  ASSERT_EQ(pack.find("NUMERO"), 256);
  // Registering applies the stored tokens to another index and counter: ZWEI keeps 0, EINS takes
  // 1, and next becomes 2.
  WordIndex fresh{{"ZWEI", 0}};
  std::int32_t next = 1;
  EXPECT_TRUE(pack.registry.register_extension_words(fresh, "NUMERO", next));
  EXPECT_EQ(fresh, (WordIndex{{"EINS", 1}, {"ZWEI", 0}}));
  EXPECT_EQ(next, 2);
  // EINS is a word inside NUMERO, not a key of the table, so the answer is false.
  EXPECT_FALSE(pack.registry.register_extension_words(fresh, "EINS", next));

  // MASS is a key but was never expanded.
  auto run = run_until_ended([&] { pack.registry.register_extension_words(fresh, "MASS", next); });
  EXPECT_EQ(run.status, 114);
  // Setting tokens by hand gets past the check for a missing expansion, so the run now ends at the
  // two-character operator token.
  pack.registry.rule_tokens["MASS"] = {"DREI", "[]"};
  run = run_until_ended([&] { pack.registry.register_extension_words(fresh, "MASS", next); });
  EXPECT_EQ(run.status, 113);
}

}  // namespace
}  // namespace vrz
