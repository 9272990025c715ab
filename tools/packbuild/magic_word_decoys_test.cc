// Decoys chosen by ear: the distance between pronunciations (and as noise
// hears them), the divergence of a small imported model's phones, the
// magic word's accent forms, the choice on a small dictionary built by the
// pack builder from readable sources, the decoys that noise or an accent
// would take the magic word for, and the refusal of a listed variant that
// is a homophone of its magic word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "testutil/temp_dir.h"
#include "tools/packbuild/accent_forms.h"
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

// The phone numbers of text, phone names separated by blanks, in table.
Phones phones_of(const std::vector<std::string>& table, const std::string& text) {
  Phones out;
  std::istringstream in(text);
  for (std::string name; in >> name;) {
    out.push_back(static_cast<std::uint8_t>(std::find(table.begin(), table.end(), name) - table.begin()));
  }
  return out;
}

TEST(PronunciationDistance, NoiseHalvesWhatTellsConsonantsApart) {
  // a is a vowel; b and s are consonants.
  const PhoneCosts clean = three_phone_costs();
  const PhoneCosts noisy = heard_in_noise(clean, {true, false, false});
  EXPECT_DOUBLE_EQ(noisy.replace(b, s), 0.5);
  EXPECT_DOUBLE_EQ(noisy.replace(s, b), 0.5);
  EXPECT_DOUBLE_EQ(noisy.replace(a, b), 0.3) << "a vowel against a consonant stays";
  EXPECT_DOUBLE_EQ(noisy.indel[s], 0.4);
  EXPECT_DOUBLE_EQ(noisy.indel[a], 1) << "a vowel's insertion stays";
  EXPECT_DOUBLE_EQ(noisy.least_extra, 0.0625);
  EXPECT_NEAR(pronunciation_distance(noisy, {a, s, b}, {a, b}), 0.4, 1e-12);
  EXPECT_LE(length_bound(noisy, 3, 2), 0.4);
  // Without the vowels the costs stay as they are.
  EXPECT_EQ(heard_in_noise(clean, {}).substitution, clean.substitution);
}

TEST(AccentForms, NonRhoticSpeakersDropTheRAfterAVowel) {
  const std::vector<std::string> table = {"AH", "ER", "R", "JH", "AE", "S", "P", "IY", "AA", "V"};
  const std::vector<bool> vowel = {true, true, false, false, true, false, false, true, true, false};
  const std::optional<AccentPhones> accent = accent_phones(table, vowel);
  ASSERT_TRUE(accent.has_value());
  const auto phones = [&](const std::string& text) { return phones_of(table, text); };
  struct Case {
    const char* dictionary;
    std::vector<const char*> forms;
  };
  const Case cases[] = {
      {"JH AE S P ER", {"JH AE S P ER", "JH AE S P AH"}},
      {"JH AA R V IY S", {"JH AA R V IY S", "JH AA V IY S"}},
      {"P AA R", {"P AA R", "P AA"}},
      {"S AE R IY", {"S AE R IY"}},  // before a vowel the R stays
      {"R AE P", {"R AE P"}},        // and at a word's start
  };
  for (const Case& c : cases) {
    std::vector<Phones> expected;
    for (const char* form : c.forms) expected.push_back(phones(form));
    EXPECT_EQ(accent_forms({phones(c.dictionary)}, *accent), expected) << c.dictionary;
  }
  EXPECT_FALSE(accent_phones({"a", "b"}, {true, false}).has_value()) << "no ER, AH and R: no accent known";
}

// The magic word PASTER (P AE S T ER) among seven words, two of which noise
// or a non-rhotic accent would take it for (TASTER: one stop for another;
// PASTA: its ER said as AH). Seven decoys are wanted, so a chooser that
// does not see the danger takes them all.
TEST(DecoyChoice, NeverAWordTheMagicWordIsHeardAsThroughNoiseOrAnAccent) {
  const std::vector<std::string> table = {"AE", "AH", "ER", "R", "P", "T", "S", "K", "M", "N"};
  const std::vector<bool> vowel = {true, true, true, false, false, false, false, false, false, false};
  // Every edit costs 1 (homophones lie below 0.5), but P and T sound alike.
  PhoneCosts costs = identity_phone_costs(table.size());
  costs.substitution[4 * table.size() + 5] = costs.substitution[5 * table.size() + 4] = 0.8;  // P and T
  const auto phones = [&](const std::string& text) { return phones_of(table, text); };
  std::vector<IndexedWord> words;
  for (const auto& [word, said] : std::vector<std::pair<std::string, std::string>>{
           {"KASKER", "K AE S K ER"}, {"MASTER", "M AE S T ER"}, {"NASTER", "N AE S T ER"},
           {"PASTA", "P AE S T AH"}, {"PASTER", "P AE S T ER"}, {"PASTERN", "P AE S T ER N"},
           {"SASTER", "S AE S T ER"}, {"TASTER", "T AE S T ER"}}) {
    words.push_back({word, {phones(said)}});
  }
  const PronunciationIndex index(words, costs);
  const std::uint32_t magic = *index.find("PASTER");
  const auto any = [](std::uint32_t) { return true; };
  const auto chosen = [&](const DecoySafety& safety) {
    std::set<std::string> out;
    for (const ChosenDecoy& d : choose_decoys(index, magic, any, safety).decoys) out.insert(d.word);
    return out;
  };
  // Judged by the dictionary's form and the clean costs, both are decoys.
  const std::set<std::string> plain = chosen(plain_safety(index, magic));
  EXPECT_EQ(plain.size(), kDecoysPerMagicWord);
  EXPECT_EQ(plain.count("TASTER"), 1u);
  EXPECT_EQ(plain.count("PASTA"), 1u);
  // As speakers say it: neither, though the dictionary then gives too few.
  const AccentPhones accent = *accent_phones(table, vowel);
  const std::set<std::string> safe =
      chosen({heard_in_noise(costs, vowel), accent_forms(index.word(magic).pronunciations, accent)});
  EXPECT_EQ(safe, (std::set<std::string>{"KASKER", "MASTER", "NASTER", "PASTERN", "SASTER"}));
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

// A word the listener was heard to take for the magic word is named after
// "not": the builder passes it over and takes the next best, whichever it was.
TEST(MagicWordDecoys, WordsNamedNotAreNeverChosen) {
  testutil::TempDir chosen_dir;
  const std::vector<std::string> chosen = read_source(chosen_dir, decoy_source("MAGIC by-ear")).magic_words[0].variants;
  const std::string first = chosen.back();
  const std::string other = chosen.front();

  testutil::TempDir dir;
  const PackSource source = read_source(dir, decoy_source("MAGIC by-ear not " + first + " " + other));
  const std::vector<std::string>& variants = source.magic_words[0].variants;
  ASSERT_EQ(variants.size(), kDecoysPerMagicWord);
  EXPECT_EQ(std::count(variants.begin(), variants.end(), first), 0);
  EXPECT_EQ(std::count(variants.begin(), variants.end(), other), 0);
  // The others chosen before stay: passing a word over takes nothing else.
  for (const std::string& word : chosen) {
    if (word != first && word != other) {
      EXPECT_EQ(std::count(variants.begin(), variants.end(), word), 1) << word;
    }
  }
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
      {"MAGIC by-ear not", "magic_words.txt:1: \"by-ear\" stands alone after the magic word"},
      {"MAGIC ONE by-ear", "magic_words.txt:1: \"by-ear\" stands alone after the magic word"},
      {"MAGIC by-ear not HUB NOWHERE",
       "magic_words.txt:1: NOWHERE, never to be a decoy of MAGIC, is not in the pack's dictionary"},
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
