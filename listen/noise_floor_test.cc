// The room around a recording: the floor's level follows the loud part of
// the utterance, it fills digital silence and the moment before and after,
// and leaves speech as it was, the same way every time; audio with nothing
// in it stays silent.
#include "listen/noise_floor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdint>
#include <vector>

#include "listen/testing/test_audio.h"

namespace vrz::listen {
namespace {

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  double energy = 0;
  for (std::size_t i = from; i < to; ++i) energy += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(energy / static_cast<double>(to - from));
}

// A tone of the given amplitude between stretches of exact zeros: a
// recording behind a noise gate.
std::vector<std::int16_t> gated_tone(std::size_t zeros, std::size_t tone, double amplitude) {
  std::vector<std::int16_t> samples(zeros, 0);
  for (std::size_t i = 0; i < tone; ++i) {
    samples.push_back(static_cast<std::int16_t>(std::lround(amplitude * std::sin(0.5 * static_cast<double>(i)))));
  }
  samples.resize(samples.size() + zeros, 0);
  return samples;
}

TEST(NoiseFloor, LoudLevelIsThatOfTheLoudPartAlone) {
  // A sine of amplitude 1000 has an RMS of 707; half the audio being zeros
  // around it does not lower the level, and a short click does not raise it.
  std::vector<std::int16_t> samples = gated_tone(16000, 16000, 1000);
  samples[8000] = 32767;
  EXPECT_NEAR(loud_level(samples), 707.1, 10.0);
  EXPECT_EQ(loud_level(std::vector<std::int16_t>(16000, 0)), 0.0);
  EXPECT_EQ(loud_level(std::vector<std::int16_t>(399, 1000)), 0.0);  // less than one window
}

TEST(NoiseFloor, FillsDigitalSilenceAndTheQuietAroundFortyDecibelsBelowTheSpeech) {
  const std::vector<std::int16_t> samples = gated_tone(16000, 16000, 8000);
  const std::vector<std::int16_t> floored = with_noise_floor(samples);
  constexpr std::size_t kAround = kQuietAroundSamples;
  ASSERT_EQ(floored.size(), samples.size() + 2 * kAround);
  const double speech = rms(samples, 16000, 32000);
  for (const auto& [from, to] : {std::pair{std::size_t{0}, kAround}, std::pair{kAround, kAround + 16000},
                                 std::pair{floored.size() - kAround, floored.size()}}) {
    EXPECT_NEAR(20 * std::log10(speech / rms(floored, from, to)), kNoiseFloorBelowSpeechDb, 1.0) << from;
  }
  // The speech itself changes by the floor's noise alone.
  const double floor = rms(floored, kAround, kAround + 16000);
  std::vector<std::int16_t> difference(16000);
  for (std::size_t i = 0; i < difference.size(); ++i) {
    difference[i] = static_cast<std::int16_t>(floored[kAround + 16000 + i] - samples[16000 + i]);
  }
  EXPECT_NEAR(rms(difference, 0, difference.size()), floor, floor * 0.1);
}

TEST(NoiseFloor, SameNoiseEveryRunAndNoneInEmptyAudio) {
  const std::vector<std::int16_t> samples = testing::speechlike_signal(1.0, 0.5, 3);
  EXPECT_EQ(with_noise_floor(samples), with_noise_floor(samples));
  EXPECT_NE(with_noise_floor(samples), samples);
  const std::vector<std::int16_t> zeros(32000, 0);
  const std::vector<std::int16_t> heard = with_noise_floor(zeros);
  EXPECT_EQ(heard.size(), zeros.size() + 2 * kQuietAroundSamples);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(NoiseFloor, FullScaleAudioStaysWithinSixteenBits) {
  std::vector<std::int16_t> square(16000);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 8) % 2 ? 32767 : -32768;
  const std::vector<std::int16_t> floored = with_noise_floor(square);
  ASSERT_EQ(floored.size(), square.size() + 2 * kQuietAroundSamples);
  // Clamped at full scale rather than wrapped round to the other sign.
  for (std::size_t i = 0; i < square.size(); ++i) {
    ASSERT_EQ(floored[kQuietAroundSamples + i] > 0, square[i] > 0) << i;
  }
}

}  // namespace
}  // namespace vrz::listen
