// Decoys chosen by ear: the distance between pronunciations, the divergence
// of a small imported model's phones, the choice on a small dictionary built
// by the pack builder from readable sources, and the refusal of a listed
// variant that is a homophone of its magic word.
#include <gtest/gtest.h>

#include <cmath>

#include "testutil/temp_dir.h"
#include "tools/packbuild/decoy_choice.h"
#include "tools/packbuild/pack_builder.h"
#include "tools/packbuild/phone_divergence.h"
#include "tools/packbuild/pronunciation_distance.h"
#include "tools/packbuild/source_model.h"
#include "tools/packbuild/testing/source_model_writer.h"
#include "vocab/magic_word_table.h"

namespace vrz::packbuild {
namespace {

using SourceFiles = std::map<std::string, std::string>;

// Phones a and b sound alike, s (a sibilant) like neither; s against
// silence costs 0.8.
PhoneCosts three_phone_costs() {
  PhoneCosts costs;
  costs.phones = 3;
  costs.substitution = {0, 0.3, 1, 0.3, 0, 1, 1, 1, 0};
  costs.indel = {1, 1, 0.8};
  costs.edge_share = 0.5;
  costs.least_extra = 0.125;
  costs.measured = true;
  return costs;
}

constexpr std::uint8_t a = 0, b = 1, s = 2;

TEST(PronunciationDistance, AlignsWithPhoneCostsBothWays) {
  struct Case {
    Phones x, y;
    double identity, measured;
    const char* what;
  };
  const Case cases[] = {
      {{a, b}, {a, b}, 0, 0, "alike"},
      {{a, b}, {b, b}, 1, 0.3, "one phone for a close one"},
      {{a, b}, {a, b, s}, 1, 0.4, "a plural S at the edge: half its cost against silence"},
      {{s, a, b}, {a, b}, 1, 0.4, "a phone before the first"},
      {{a, s, b}, {a, b}, 1, 0.8, "inside the word: its cost against silence"},
      {{a, a, b}, {a, b}, 1, 0.125, "a doubled phone is absorbed by its twin, at the least cost"},
      {{s, s, a, b}, {a, b}, 2, 1.2, "only the outermost phone goes at the edge's share"},
      {{a, b}, {b, a}, 2, 0.6, "swapped phones"},
      {{}, {a}, 1, 0.5, "nothing against one phone"},
  };
  const PhoneCosts identity = identity_phone_costs(3);
  const PhoneCosts measured = three_phone_costs();
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pronunciation_distance(identity, c.x, c.y), c.identity) << c.what;
    EXPECT_DOUBLE_EQ(pronunciation_distance(identity, c.y, c.x), c.identity) << c.what;
    EXPECT_NEAR(pronunciation_distance(measured, c.x, c.y), c.measured, 1e-12) << c.what;
    EXPECT_NEAR(pronunciation_distance(measured, c.y, c.x), c.measured, 1e-12) << c.what;
    EXPECT_LE(length_bound(measured, c.x.size(), c.y.size()), c.measured + 1e-12) << c.what;
  }
  EXPECT_EQ(pronunciation_distance(identity, {a, a, a}, {b, b, b}, 2.5), kBeyond);
  EXPECT_EQ(pronunciation_distance(identity, {a, a, a}, {b, b, b}, 3), 3);
}

TEST(PhoneDivergence, SmallModelGivesSymmetricFiniteDivergences) {
  testutil::TempDir dir;
  testing::TestModel model;
  for (const auto& [name, bytes] : testing::write_source_model(model)) dir.write("model/" + name, bytes);
  const SourceModel source = read_source_model(dir.path() / "model");
  const PhoneDivergences d = measure_phone_divergences(source, {"A", "B", "C"}, "SIL");
  ASSERT_EQ(d.phones, 3u);
  for (std::size_t x = 0; x <= d.phones; ++x) {
    EXPECT_EQ(d.at(x, x), 0);
    for (std::size_t y = 0; y <= d.phones; ++y) {
      EXPECT_TRUE(std::isfinite(d.at(x, y)));
      EXPECT_EQ(d.at(x, y), d.at(y, x));
      if (x != y) {
        EXPECT_GT(d.at(x, y), 0);
      }
    }
  }
  const PhoneCosts costs = measured_phone_costs(d);
  EXPECT_EQ(costs.homophone, kMeasuredHomophone);
  EXPECT_THROW(measure_phone_divergences(source, {"A", "Q"}, "SIL"), SourceError);
}

// A small dictionary around MAGIC (a a a a), by identity: SAME is its
// homophone; HUB (a b b a) sits amid eight words that lie nearer to it than
// to MAGIC; the rest are single words spread about.
SourceFiles decoy_source(const std::string& magic_line) {
  return {
      {"words.txt", "MAGIC\n"},
      {"magic_words.txt", magic_line + "\n"},
      {"alphabet.txt", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z '\n"},
      {"phones.txt", "a b c d e\n"},
      {"dictionary.txt",
       "MAGIC a a a a\nSAME a a a a\nHUB a b b a\nHUB'S a b b a b\n"
       "NEARA a b b b\nNEARB b b b a\nNEARC a b b c\nNEARD c b b a\nNEARE a b b d\nNEARF d b b a\n"
       "NEARG a b b e\nNEARH e b b a\n"
       "ONE a a a c\nCCCC c c c c\nDDDD d d d d\nEEEE e e e e\nCDCD c d c d\nDEDE d e d e\nECEC e c e c\n"},
  };
}

PackSource read_source(const testutil::TempDir& dir, const SourceFiles& files) {
  for (const auto& [name, bytes] : files) dir.write("src/" + name, bytes);
  return read_pack_source(dir.path() / "src");
}

TEST(MagicWordDecoys, ChosenByEarFirstAtTheLastPosition) {
  testutil::TempDir dir;
  const PackSource source = read_source(dir, decoy_source("MAGIC by-ear"));
  ASSERT_EQ(source.magic_words.size(), 1u);
  const std::vector<std::string>& variants = source.magic_words[0].variants;
  ASSERT_EQ(variants.size(), kDecoysPerMagicWord);
  // The grammar takes the last first, at fuzzy 1: a word of the cluster
  // around HUB, which rejects the most.
  EXPECT_TRUE(variants.back() == "HUB" || variants.back().starts_with("NEAR")) << variants.back();
  for (const std::string& variant : variants) {
    EXPECT_NE(variant, "SAME");   // a homophone
    EXPECT_NE(variant, "HUB'S");  // not a plain word
  }
  ASSERT_FALSE(source.notes.empty());
  EXPECT_NE(source.notes.back().find("MAGIC: decoys by ear among"), std::string::npos) << source.notes.back();
  EXPECT_NE(source.notes.back().find("fuzzy 1 first: " + variants.back() + " "), std::string::npos)
      << source.notes.back();

  write_pack(source, dir.path() / "pack");
  MagicWordTable table;
  read_magic_word_table(dir.file("pack/LRS-21.bin"), table);
  EXPECT_EQ(table.at("MAGIC"), variants);
}

TEST(MagicWordDecoys, SourceFaultsAreRefusedWithTheirLine) {
  struct Case {
    std::string magic_line;
    std::string message;
  };
  const Case cases[] = {
      {"MAGIC ONE CCCC SAME DDDD EEEE CDCD DEDE",
       "magic_words.txt:1: the variant SAME of the magic word MAGIC is a homophone of it: distance 0.00, "
       "below the threshold 0.50"},
      {"NOWHERE by-ear", "magic_words.txt:1: NOWHERE is not in the pack's dictionary"},
      {"MAGIC candidate", "magic_words.txt:1: a candidate needs the \"vowels\" line"},
      {"MAGIC by-ear EXTRA", "magic_words.txt:1: \"by-ear\" stands alone after the magic word"},
  };
  for (const Case& c : cases) {
    testutil::TempDir dir;
    try {
      read_source(dir, decoy_source(c.magic_line));
      ADD_FAILURE() << c.magic_line << " was accepted";
    } catch (const PackBuildError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(MagicWordDecoys, CandidateIsKeptByItsSyllables) {
  testutil::TempDir dir;
  // Syllables counted by the phone a: MAGIC has four (SAME, pronounced as it
  // is, is the same speech), HUB two, CCCC none.
  const PackSource source =
      read_source(dir, decoy_source("vowels a\nMAGIC candidate\nHUB candidate\nCCCC candidate"));
  ASSERT_EQ(source.magic_words.size(), 2u);
  EXPECT_EQ(source.magic_words[0].word, "MAGIC");
  EXPECT_EQ(source.magic_words[1].word, "HUB");
  for (const MagicWordSource& entry : source.magic_words) {
    EXPECT_EQ(entry.variants.size(), kDecoysPerMagicWord);
    for (const std::string& variant : entry.variants) EXPECT_TRUE(variant != "MAGIC" && variant != "HUB");
  }
  std::string notes;
  for (const std::string& note : source.notes) notes += note + "\n";
  EXPECT_NE(notes.find("magic_words.txt:4: candidate CCCC left out: 0 syllables"), std::string::npos) << notes;
}

}  // namespace
}  // namespace vrz::packbuild
