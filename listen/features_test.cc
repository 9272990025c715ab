// The listener's front end: its cepstra against the toolkit's own sphinx_fe
// run with the same settings on the same audio, the layout and edges of the
// dynamic features, and utterances the batch mean cannot normalise.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "listen/features.h"
#include "listen/testing/test_audio.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

// The cepstra sphinx_fe writes for a WAV file, with the front end's settings.
// Its output is a float count, then the floats, in the machine's byte order.
std::vector<float> sphinx_fe_cepstra(const testutil::TempDir& dir, const std::string& wav) {
  const std::string output = dir.file("sphinx_fe.mfc");
  std::string command = std::string(VRZ_SPHINX_FE_PATH) + " -mswav yes -i " + wav + " -o " + output;
  for (const std::string& argument : front_end_arguments()) command += " " + argument;
  command += " >" + dir.file("sphinx_fe.log") + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testutil::read_file(dir.file("sphinx_fe.log"));
  const std::string bytes = testutil::read_file(output);
  std::int32_t count = 0;
  if (bytes.size() < sizeof count) return {};
  std::memcpy(&count, bytes.data(), sizeof count);
  EXPECT_EQ(static_cast<std::size_t>(count) * sizeof(float) + sizeof count, bytes.size());
  std::vector<float> values((bytes.size() - sizeof count) / sizeof(float));
  std::memcpy(values.data(), bytes.data() + sizeof count, values.size() * sizeof(float));
  return values;
}

double largest_difference(const std::vector<float>& a, const std::vector<float>& b) {
  double largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(a[i]) - b[i]));
  }
  return largest;
}

struct Utterance {
  const char* name;
  double loud_seconds;
  double quiet_seconds;
};

TEST(Features, CepstraEqualThoseOfTheToolkitsFrontEndProgram) {
  const testutil::TempDir dir;
  const Utterance utterances[] = {
      {"long quiet edges, which silence removal drops in part", 1.0, 1.5},
      {"loud from the first sample to the last", 0.7, 0.0},
  };
  double largest = 0;
  for (const Utterance& utterance : utterances) {
    SCOPED_TRACE(utterance.name);
    const std::vector<std::int16_t> samples =
        testing::speechlike_signal(utterance.loud_seconds, utterance.quiet_seconds, 19);
    const std::string wav = dir.file("signal.wav");
    testing::write_audio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, samples);

    const std::vector<float> ours = compute_cepstra(samples);
    const std::vector<float> theirs = sphinx_fe_cepstra(dir, wav);
    ASSERT_EQ(ours.size() % kCepstra, 0u);
    const std::size_t frames = ours.size() / kCepstra;
    EXPECT_GE(frames + 2, static_cast<std::size_t>(utterance.loud_seconds * 100));
    if (utterance.quiet_seconds > 0) {
      EXPECT_LT(frames, samples.size() / 160 - 50);
    }
    EXPECT_EQ(frames, theirs.size() / kCepstra);
    largest = std::max(largest, largest_difference(ours, theirs));
  }
  std::ostringstream shown;
  shown << largest;
  RecordProperty("largest_difference", shown.str());
  EXPECT_LE(largest, 1e-4);
}

TEST(Features, AFileSoundsTheSameEveryTime) {
  const std::vector<std::int16_t> samples = testing::speechlike_signal(1.0, 0.2, 7);
  const Features first = compute_features(samples);
  const Features second = compute_features(samples);
  ASSERT_GT(first.frames, 0u);
  EXPECT_EQ(first.values, second.values);
}

// Cepstra that rise by slope[k] a frame: the normalised statics are the ramp
// less its mean, the deltas (frame t+2 less frame t-2) are 4 slopes inside and
// less at the ends, where the first and last frame stand in for the missing
// ones, and the double deltas are zero wherever the window fits.
TEST(Features, DeltasOfARampAreItsSlope) {
  constexpr std::size_t kFrames = 12;
  std::vector<float> cepstra(kFrames * kCepstra);
  const auto slope = [](std::size_t k) { return 0.25f * static_cast<float>(k) - 1.0f; };
  for (std::size_t t = 0; t < kFrames; ++t) {
    for (std::size_t k = 0; k < kCepstra; ++k) {
      cepstra[t * kCepstra + k] = 20.0f + slope(k) * static_cast<float>(t);
    }
  }
  const Features features = features_from_cepstra(cepstra);
  ASSERT_EQ(features.frames, kFrames);
  ASSERT_EQ(features.values.size(), kFrames * kFeatureWidth);
  const float mean_t = (kFrames - 1) / 2.0f;
  for (std::size_t t = 0; t < kFrames; ++t) {
    const float* row = features.frame(t);
    // Frames t-2 and t+2, clamped to the utterance.
    const auto ahead = static_cast<float>(std::min(t + 2, kFrames - 1));
    const auto behind = static_cast<float>(t < 2 ? 0 : t - 2);
    for (std::size_t k = 0; k < kCepstra; ++k) {
      SCOPED_TRACE("frame " + std::to_string(t) + ", cepstrum " + std::to_string(k));
      EXPECT_NEAR(row[k], slope(k) * (static_cast<float>(t) - mean_t), 1e-4);
      EXPECT_NEAR(row[kCepstra + k], slope(k) * (ahead - behind), 1e-4);
      if (t >= 3 && t + 3 < kFrames) {
        EXPECT_NEAR(row[2 * kCepstra + k], 0.0f, 1e-4);
      }
    }
  }
  // At the first frame the window is cut: (c3 - c0) - (c1 - c0) = 2 slopes.
  EXPECT_NEAR(features.frame(0)[2 * kCepstra + 4], 2 * slope(4), 1e-4);
}

// The toolkit's batch mean skips frames whose c0 is negative; were every frame
// such, it would divide by zero. They are normalised by the model's initial
// means instead, and every value stays finite.
TEST(Features, FramesWithoutEnergyAreNormalisedByTheModelsInitialMeans) {
  constexpr std::size_t kFrames = 8;
  std::vector<float> cepstra(kFrames * kCepstra, -3.0f);
  const Features features = features_from_cepstra(cepstra);
  ASSERT_EQ(features.frames, kFrames);
  for (const float value : features.values) ASSERT_TRUE(std::isfinite(value));
  // 41.00 is the model's initial mean of c0, -5.29 that of c1.
  EXPECT_NEAR(features.frame(3)[0], -3.0f - 41.00f, 1e-4);
  EXPECT_NEAR(features.frame(3)[1], -3.0f + 5.29f, 1e-4);
  EXPECT_NEAR(features.frame(3)[kCepstra], 0.0f, 1e-6);
}

// Silence, a lone sample, a window less one sample, and full-scale square
// waves: each gives finite features or none, never a crash.
TEST(Features, DegenerateAudioGivesFiniteFeaturesOrNone) {
  const std::size_t window = samples_for_one_frame();
  std::vector<std::int16_t> square(16000);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 8) % 2 ? 32767 : -32768;
  const std::vector<std::vector<std::int16_t>> inputs = {
      {}, std::vector<std::int16_t>(16000, 0), {1234}, std::vector<std::int16_t>(window - 1, 500),
      square};
  for (const auto& samples : inputs) {
    SCOPED_TRACE(samples.size());
    const Features features = compute_features(samples);
    EXPECT_EQ(features.values.size(), features.frames * kFeatureWidth);
    for (const float value : features.values) ASSERT_TRUE(std::isfinite(value));
  }
}

}  // namespace
}  // namespace vrz::listen
