/*
 * Checks membership and its warning on a two-word vocabulary, then the hash index on a few
 * thousand generated words. The second test looks up each listed word, then the same word
 * lengthened and with its last byte changed, so that hits and near misses both go through the
 * probing.
 */
#include "vocab/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testutil/ended_run.h"

namespace vrz {
namespace {

TEST(Vocabulary, MembershipIsExactAndWarnsOncePerCall) {
  const Vocabulary vocabulary(WordList{"EINS", "ZWEI"});
  const std::string warning =
      "\n  !!!! Warning !!!!\n"
      "  Used Lexibank is compatible, but may not use all features of VoderuRodazeze!\n"
      "  WC:5\n";
  testutil::CapturedOutput captured;
  testutil::PrintingSink messages;
  EXPECT_EQ(is_in_vocabulary("ZWEI", vocabulary, &messages), 0);
  EXPECT_EQ(is_in_vocabulary("Zwei", vocabulary, nullptr), -1);
  EXPECT_EQ(captured.out(), "");
  EXPECT_EQ(is_in_vocabulary("Zwei", vocabulary, &messages), -1);
  EXPECT_EQ(is_in_vocabulary("DREI", vocabulary, &messages), -1);
  EXPECT_EQ(captured.out(), warning + warning);
}

TEST(Vocabulary, ManyWordsWithRepeatsAndNearMisses) {
  // Words of every length up to 20 bytes (the hash reads short words in
  // pieces), some listed twice; neighbours that differ in one byte are not in.
  WordList words;
  std::vector<std::string> listed;
  for (int i = 0; i < 3000; ++i) {
    std::string word = "W" + std::to_string(i * 7919);
    // Cuts or pads to 1 to 20 bytes: i = 25 turns W197975 into W19797, i = 19 adds thirteen T to
    // W150461.
    word.resize(1 + i % 20, static_cast<char>('A' + i % 26));
    listed.push_back(word);
    words.push_back(word);
    if (i % 10 == 0) words.push_back(word);
  }
  // The 3300 entries need at least 6600 slots, so the table doubles up to 8192; an empty slot is
  // what ends a failed probe.
  const Vocabulary vocabulary(std::move(words));
  for (const std::string& word : listed) {
    EXPECT_TRUE(vocabulary.contains(word)) << word;
    std::string longer = word + "Z";
    std::string changed = word;
    changed.back() = '_';
    EXPECT_FALSE(vocabulary.contains(longer)) << longer;
    if (std::find(listed.begin(), listed.end(), changed) == listed.end()) {
      EXPECT_FALSE(vocabulary.contains(changed)) << changed;
    }
  }
  EXPECT_FALSE(vocabulary.contains(""));
  // A default vocabulary has no slots, so contains must return before it builds a mask from the
  // size.
  EXPECT_FALSE(Vocabulary().contains("W0"));
}

}  // namespace
}  // namespace vrz
