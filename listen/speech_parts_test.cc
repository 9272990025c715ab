// Long recordings split at their pauses: each burst of sound between quiet
// stretches becomes a part with a little of the quiet around it, whatever
// the blocks the samples come in; quiet, and sound too short to be a word,
// give no part; a part that would run on is cut at the longest length.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "listen/speech_parts.h"
#include "listen/testing/test_audio.h"

namespace vrz::listen {
namespace {

constexpr double kRate = 16000;

// Bursts of speech-like sound, each with quiet of its own before and after.
struct Burst {
  double loud, quiet;
};

std::vector<std::int16_t> recording_of(const std::vector<Burst>& bursts) {
  std::vector<std::int16_t> samples;
  std::uint32_t seed = 1;
  for (const Burst& burst : bursts) {
    const std::vector<std::int16_t> more = testing::speechlike_signal(burst.loud, burst.quiet, seed++);
    samples.insert(samples.end(), more.begin(), more.end());
  }
  return samples;
}

std::vector<SpeechPart> split(const std::vector<std::int16_t>& samples, std::size_t block,
                              const SplitOptions& options = {}) {
  SpeechSplitter splitter(options);
  std::vector<SpeechPart> parts;
  const auto keep = [&](SpeechPart part) { parts.push_back(std::move(part)); };
  for (std::size_t at = 0; at < samples.size(); at += block) {
    const std::size_t size = std::min(block, samples.size() - at);
    splitter.add(std::span(samples).subspan(at, size), keep);
  }
  splitter.finish(keep);
  return parts;
}

TEST(SpeechParts, EachBurstBetweenPausesIsAPartPaddedWithTheAudioAroundIt) {
  // Sound at 1.0-1.6 s and 3.6-4.4 s.
  const std::vector<std::int16_t> samples = recording_of({{0.6, 1.0}, {0.8, 1.0}});
  const std::vector<SpeechPart> parts = split(samples, 4096);
  ASSERT_EQ(parts.size(), 2u);
  const double padding = SplitOptions{}.padding_seconds;
  const double expected[][2] = {{1.0 - padding, 1.6 + padding}, {3.6 - padding, 4.4 + padding}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NEAR(parts[i].start_seconds(), expected[i][0], 0.1) << i;
    EXPECT_NEAR(parts[i].end_seconds(), expected[i][1], 0.1) << i;
    const auto from = samples.begin() + static_cast<std::ptrdiff_t>(parts[i].first_sample);
    EXPECT_TRUE(std::equal(parts[i].samples.begin(), parts[i].samples.end(), from)) << i;
  }
  // The blocks the samples come in change nothing.
  for (const std::size_t block : {std::size_t{1}, std::size_t{777}, samples.size()}) {
    const std::vector<SpeechPart> again = split(samples, block);
    ASSERT_EQ(again.size(), parts.size()) << block;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(again[i].first_sample, parts[i].first_sample) << block;
      EXPECT_EQ(again[i].samples, parts[i].samples) << block;
    }
  }
}

// A recording that opens in speech (a clip cut at its first word): the
// noise the detector learns from the opening second is then partly speech,
// and the part can have no padding before it.
TEST(SpeechParts, SpeechFromTheFirstSampleIsAPart) {
  // Sound at 0-0.6 s, then at 1.6-2.4 s.
  const std::vector<std::int16_t> samples = recording_of({{0.6, 0.0}, {0.8, 1.0}});
  const std::vector<SpeechPart> parts = split(samples, 4096);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].first_sample, 0u);
  EXPECT_NEAR(parts[0].end_seconds(), 0.6 + SplitOptions{}.padding_seconds, 0.1);
  EXPECT_NEAR(parts[1].start_seconds(), 1.6 - SplitOptions{}.padding_seconds, 0.1);
}

TEST(SpeechParts, QuietAndSoundsTooShortForAWordGiveNoPart) {
  const std::vector<std::vector<std::int16_t>> recordings = {
      recording_of({{0.0, 3.0}}),              // quiet
      recording_of({{0.05, 1.0}, {0.08, 1.0}}),  // two clicks
      {},                                      // nothing at all
  };
  for (const auto& samples : recordings) EXPECT_TRUE(split(samples, 4096).empty()) << samples.size();
}

TEST(SpeechParts, APartThatRunsOnIsCutAtTheLongestLength) {
  // 23 s of sound from 1 s on; and a recording that ends in sound.
  const std::vector<std::int16_t> samples = recording_of({{23.0, 1.0}});
  const std::vector<SpeechPart> parts = split(samples, 4096);
  ASSERT_EQ(parts.size(), 3u);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    EXPECT_EQ(parts[i].samples.size(), static_cast<std::size_t>(SplitOptions{}.longest_seconds * kRate));
    EXPECT_EQ(parts[i + 1].first_sample, parts[i].first_sample + parts[i].samples.size());
  }
  EXPECT_NEAR(parts.back().end_seconds(), 24.0 + SplitOptions{}.padding_seconds, 0.1);

  const std::vector<std::int16_t> cut_off(samples.begin(), samples.begin() + 5 * 16000);
  const std::vector<SpeechPart> open = split(cut_off, 4096);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.front().first_sample + open.front().samples.size(), cut_off.size());
}

}  // namespace
}  // namespace vrz::listen
