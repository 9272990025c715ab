#include "lint/magic_word_ranking.h"

#include <gtest/gtest.h>

#include <map>

namespace vrz::lint {
namespace {

TEST(MagicWordRanking, NearestFirstByPronunciationElseBySpelling) {
  const MagicWordTable table = {{"COMPUTER", {}}, {"JARVIS", {}}, {"JASPER", {}}, {"KNIGHT", {}}};
  // Phones as letters: KNIGHT sounds like NITE though it is spelled far from it.
  const std::map<std::string, std::string> lexicon = {
      {"COMPUTER", "kmpjtr"}, {"JARVIS", "jrvs"}, {"JASPER", "jspr"}, {"NITE", "nt"}, {"JERVIS", "jrvs"}};
  const PhonesOf phones_of = [&](const std::string& w) -> std::optional<std::string> {
    const auto it = lexicon.find(w);
    if (it == lexicon.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    std::string word;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"JERVIS", {"JARVIS", "JASPER", "COMPUTER", "KNIGHT"}},  // KNIGHT unpronounced: last
      {"JARVISS", {"JARVIS", "JASPER", "KNIGHT", "COMPUTER"}},  // not in the lexicon: by spelling
      {"NITE", {"JARVIS", "JASPER", "COMPUTER", "KNIGHT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(magic_words_nearest_first(table, c.word, phones_of), c.expected) << c.word;
}

}  // namespace
}  // namespace vrz::lint
