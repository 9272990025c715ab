// The measures of labelled recordings: which recordings are misses of the
// magic word, false wakes and false commands, per recording and per hour,
// and how the summary reads.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "listen/listening_tally.h"

namespace vrz::listen {
namespace {

using Kind = proof::SentenceKind;

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> list;
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

struct Recording {
  std::string spoken;
  Kind spoken_kind;
  std::string heard;
  Kind heard_kind;
  double seconds;
};

// A package with the magic words COMPUTER and JARVIS, JERVIS a variant of
// JARVIS; the note says what each recording counts as.
const Recording kRecordings[] = {
    {"COMPUTER", Kind::kMagicWord, "COMPUTER", Kind::kMagicWord, 1.0},        // heard
    {"JARVIS", Kind::kMagicWord, "JERVIS", Kind::kVariant, 1.0},              // miss: rejected
    {"JARVIS", Kind::kMagicWord, "", Kind::kNone, 1.0},                       // miss
    {"JARVIS", Kind::kMagicWord, "COMPUTER", Kind::kMagicWord, 1.0},          // miss, no false wake
    {"LIGHTS ON", Kind::kCommand, "LIGHTS ON", Kind::kCommand, 2.0},          // heard
    {"LIGHTS ON", Kind::kCommand, "LIGHTS OFF", Kind::kCommand, 2.0},         // false command
    {"", Kind::kNone, "COMPUTER", Kind::kMagicWord, 3.0},                     // false wake
    {"HELLO THERE", Kind::kNone, "JERVIS", Kind::kVariant, 3.0},              // rejected: no wake
    {"HELLO THERE", Kind::kNone, "GOOD NIGHT", Kind::kCommand, 3.0},          // false command
    {"COMPUTER LIGHTS ON", Kind::kNone, "COMPUTER", Kind::kMagicWord, 2.0},   // holds a magic word
};

ListeningTally tally_of(const std::vector<Recording>& recordings) {
  ListeningTally tally({"COMPUTER", "JARVIS"});
  for (const Recording& r : recordings) {
    tally.add({words(r.spoken), r.spoken_kind}, {words(r.heard), r.heard_kind}, r.seconds);
  }
  return tally;
}

TEST(ListeningTally, CountsMissesFalseWakesAndFalseCommands) {
  ListeningTally tally = tally_of(std::vector<Recording>(std::begin(kRecordings), std::end(kRecordings)));
  tally.add_unreadable();
  const TallySummary s = tally.summary();
  EXPECT_EQ(s.recordings, 10u);
  EXPECT_EQ(s.unreadable, 1u);
  EXPECT_EQ(s.heard_as_spoken, 2u);
  EXPECT_EQ(s.magic_word_recordings, 4u);
  EXPECT_EQ(s.misses, 3u);
  // LIGHTS ON twice, nothing, HELLO THERE twice: 13 seconds.
  EXPECT_EQ(s.recordings_without_magic_word, 5u);
  EXPECT_DOUBLE_EQ(s.seconds_without_magic_word, 13.0);
  EXPECT_EQ(s.false_wakes, 1u);
  EXPECT_EQ(s.false_commands, 2u);
}

TEST(ListeningTally, NamesTheMostCommonConfusionsFirst) {
  std::vector<Recording> recordings(std::begin(kRecordings), std::end(kRecordings));
  recordings.push_back({"JARVIS", Kind::kMagicWord, "", Kind::kNone, 1.0});
  for (int i = 0; i < 12; ++i) {
    recordings.push_back({"PLAY " + std::string(1, static_cast<char>('A' + i)), Kind::kNone, "",
                          Kind::kNone, 1.0});
  }
  const TallySummary s = tally_of(recordings).summary();
  ASSERT_EQ(s.confusions.size(), kConfusionsNamed);
  EXPECT_EQ(s.confusions[0].spoken, "JARVIS");
  EXPECT_EQ(s.confusions[0].heard, "");
  EXPECT_EQ(s.confusions[0].count, 2u);
  // Among equals, in the order of the words spoken, then heard.
  EXPECT_EQ(s.confusions[1].spoken, "");
  EXPECT_EQ(s.confusions[1].heard, "COMPUTER");
  EXPECT_EQ(s.confusions[2].spoken, "COMPUTER LIGHTS ON");
}

TEST(ListeningTally, TheSummaryReadsAsText) {
  const TallySummary s = tally_of({kRecordings[0], kRecordings[1], kRecordings[6]}).summary();
  EXPECT_EQ(summary_text(s),
            "recordings heard: 3\n"
            "heard as spoken: 1 of 3 (33.3 %)\n"
            "magic word missed: 1 of 2 (50.0 %)\n"
            "false wakes: 1 of 1 (100.0 %) of the recordings without a magic word, 1200.0 per hour "
            "of their 0.001 h of audio\n"
            "false commands: 0 of 3 (0.0 %)\n"
            "confusions (spoken -> heard):\n"
            "  1  (no words) -> COMPUTER\n"
            "  1  JARVIS -> JERVIS\n");
}

TEST(ListeningTally, RatesOfNothingCountedAreNull) {
  const nlohmann::ordered_json empty = summary_json(tally_of({}).summary());
  for (const char* rate : {"sentence_accuracy", "miss_rate", "false_wake_rate",
                           "false_wakes_per_hour", "false_command_rate"}) {
    EXPECT_TRUE(empty[rate].is_null()) << rate;
  }
  const nlohmann::ordered_json some = summary_json(tally_of({kRecordings[2], kRecordings[6]}).summary());
  EXPECT_EQ(some["miss_rate"], 1.0);
  EXPECT_NEAR(some["false_wakes_per_hour"].get<double>(), 1200.0, 1e-9);
  EXPECT_EQ(some["confusions"].dump(),
            R"([{"spoken":"","heard":"COMPUTER","count":1},{"spoken":"JARVIS","heard":"","count":1}])");
}

}  // namespace
}  // namespace vrz::listen
