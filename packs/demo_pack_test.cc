// The demo pack's source is consistent: it builds, the compiler loads it, and
// every word that a configuration can reach has a pronunciation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "language/language_files.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz {
namespace {

// Builds the pack into a temporary directory and loads that result, so the words come from the
// source while the pronunciations come from the built files.
TEST(DemoPack, BuildsLoadsAndPronouncesEveryWord) {
  const std::string root = testutil::source_root().string();
  testutil::TempDir dir;
  const packbuild::PackSource source =
      packbuild::read_pack_source(std::filesystem::path(root) / "packs" / "demo");
  packbuild::write_pack(source, dir.path());

  language::LanguageData data;
  // Stops the test on failure, since the checks below look words up in the loaded lexicon.
  ASSERT_EQ(language::load_language_files(data, dir.path().string() + "/", "", "", "",
                                          language::PronunciationSource::kPackLexicon),
            language::LoadResult::kLoaded);
  EXPECT_FALSE(data.model.context_free);
  // Stops the test before the optional is dereferenced.
  ASSERT_TRUE(source.lexicon);
  EXPECT_GE(source.lexicon->phones.size(), 40u);

  std::set<std::string> words;
  std::istringstream list(source.words);
  // One word per line; the set drops repeats, so the count below is of distinct words.
  for (std::string word; std::getline(list, word);) words.insert(word);
  EXPECT_GE(words.size(), 200u);
  for (const std::string& word : words) {
    // A fresh sequence for each word, or the phones of the word before could hide an empty result.
    language::PhoneSequence phones;
    EXPECT_EQ(data.lexicon->lookup_pronunciation(word, 1, phones), 0) << word;
    EXPECT_FALSE(phones.empty()) << word;
  }
  for (const char* stabilizer : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) {
    EXPECT_TRUE(words.count(stabilizer)) << stabilizer;
  }
  ASSERT_GE(source.magic_words.size(), 2u);
  for (const auto& magic : source.magic_words) {
    EXPECT_TRUE(words.count(magic.word)) << magic.word;
    EXPECT_GE(magic.variants.size(), 7u) << magic.word;
    for (const auto& variant : magic.variants) EXPECT_TRUE(words.count(variant)) << variant;
  }
  ASSERT_TRUE(source.extensions);
  for (const auto& extension : *source.extensions) {
    for (const auto& token : extension.words) {
      // Only tokens longer than one character must be in the word list; a one-character token is
      // passed over.
      if (token.size() > 1) {
        EXPECT_TRUE(words.count(token)) << token;
      }
    }
    EXPECT_EQ(extension.values.size(), 28u) << extension.key;
  }
}

}  // namespace
}  // namespace vrz
