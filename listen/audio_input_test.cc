// Reading recordings for the listener: files of several formats, rates and
// channel counts become 16 kHz mono, and every file that cannot be heard gets
// a message naming it. Each file is read from its path and from its bytes in
// memory, and the two readings must agree; a long recording is also read
// block by block.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "listen/audio_input.h"
#include "listen/features.h"
#include "listen/testing/test_audio.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

using testing::interleave;
using testing::sine;
using testing::write_audio;
using Writer = std::function<void(const std::string& path)>;

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes count copies of one 16-bit sample as a mono WAV file at rate.
Writer wav_of(int rate, std::size_t count, std::int16_t sample = 5) {
  return [=](const std::string& path) {
    write_audio(path, kWav16, rate, 1, std::vector<std::int16_t>(count, sample));
  };
}

// Reads the file both ways; they must give the same samples or message.
AudioResult read_both_ways(const std::string& path) {
  AudioResult from_path = read_audio(path);
  const std::string bytes = testutil::read_file(path);
  const AudioResult from_bytes = read_audio_bytes(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, path);
  if (const auto* failed = std::get_if<AudioFailure>(&from_path)) {
    EXPECT_TRUE(std::holds_alternative<AudioFailure>(from_bytes));
    if (const auto* also = std::get_if<AudioFailure>(&from_bytes)) {
      EXPECT_EQ(failed->message(), also->message());
    }
  } else {
    EXPECT_TRUE(std::holds_alternative<AudioInput>(from_bytes));
    if (const auto* also = std::get_if<AudioInput>(&from_bytes)) {
      EXPECT_EQ(std::get<AudioInput>(from_path).samples, also->samples);
    }
  }
  return from_path;
}

// Root-mean-square of the middle half, in full-scale units.
double middle_rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  const std::size_t begin = samples.size() / 4;
  const std::size_t end = samples.size() - begin;
  for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(end - begin)) / 32768.0;
}

struct ReadableCase {
  const char* name;
  Writer write;
  std::size_t samples;  // expected at 16 kHz
  double rms;           // expected loudness of the middle half
};

TEST(AudioInput, FilesOfAnyRateAndChannelCountBecome16kMono) {
  const ReadableCase cases[] = {
      // Channels 0.5 and 0.1 of the same sine average to 0.3.
      {"stereo 44.1 kHz WAV",
       [](const std::string& path) {
         write_audio(path, kWav16, 44100, 2,
                     interleave({sine(44100, 1.0, 440, 0.5), sine(44100, 1.0, 440, 0.1)}));
       },
       16000, 0.3 / std::sqrt(2.0)},
      {"8 kHz FLAC",
       [](const std::string& path) {
         write_audio(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, sine(8000, 0.5, 300, 0.4));
       },
       8000, 0.4 / std::sqrt(2.0)},
      {"three-channel 22.05 kHz AIFF, 24-bit",
       [](const std::string& path) {
         const std::vector<float> tone = sine(22050, 0.3, 1000, 0.6);
         write_audio(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 3,
                     interleave({tone, tone, std::vector<float>(tone.size(), 0.0f)}));
       },
       4800, 0.4 / std::sqrt(2.0)},
  };
  const testutil::TempDir dir;
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("input");
    c.write(path);
    const AudioResult result = read_both_ways(path);
    ASSERT_TRUE(std::holds_alternative<AudioInput>(result))
        << std::get<AudioFailure>(result).message();
    const AudioInput& audio = std::get<AudioInput>(result);
    EXPECT_NEAR(static_cast<double>(audio.samples.size()), static_cast<double>(c.samples), 2.0);
    EXPECT_NEAR(audio.seconds(), static_cast<double>(c.samples) / 16000, 0.001);
    EXPECT_NEAR(middle_rms(audio.samples), c.rms, c.rms * 0.02);
  }
}

TEST(AudioInput, SixteenKilohertzMonoSamplesPassUnchanged) {
  const testutil::TempDir dir;
  const std::vector<std::int16_t> samples = testing::speechlike_signal(0.3, 0.1, 3);
  write_audio(dir.file("a.wav"), kWav16, 16000, 1, samples);
  const AudioResult result = read_both_ways(dir.file("a.wav"));
  ASSERT_TRUE(std::holds_alternative<AudioInput>(result));
  EXPECT_EQ(std::get<AudioInput>(result).samples, samples);
}

// A float file may hold values beyond full scale, NaNs and infinities: they
// are clipped, and the ones that are no number count as silence.
TEST(AudioInput, FloatSamplesBeyondFullScaleAreClipped) {
  const testutil::TempDir dir;
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> pattern = {2.0f, -3.0f, std::nanf(""), inf, 0.5f, -inf};
  std::vector<float> samples;
  while (samples.size() < 1200) samples.insert(samples.end(), pattern.begin(), pattern.end());
  write_audio(dir.file("f.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 16000, 1, samples);
  const AudioResult result = read_both_ways(dir.file("f.wav"));
  ASSERT_TRUE(std::holds_alternative<AudioInput>(result));
  const std::vector<std::int16_t> expected = {32767, -32768, 0, 0, 16384, 0};
  const std::vector<std::int16_t>& got = std::get<AudioInput>(result).samples;
  ASSERT_EQ(got.size(), samples.size());
  for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i % 6]) << i;
}

// A noisy one-second FLAC file at rate (noise compresses poorly, so the
// audio fills most of the file).
Writer flac_of(int rate) {
  return [=](const std::string& path) {
    std::vector<std::int16_t> samples = testing::speechlike_signal(1.0, 0.0, 11);
    samples.resize(static_cast<std::size_t>(rate));
    write_audio(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, rate, 1, samples);
  };
}

// The file write makes, cut after its first size bytes.
Writer cut_to(Writer write, std::size_t size) {
  return [=](const std::string& path) {
    write(path);
    write_bytes(path, testutil::read_file(path).substr(0, size));
  };
}

struct UnreadableCase {
  const char* name;
  Writer write;      // nothing: the path is left as the case says
  std::string what;  // the message after "PATH: "
};

TEST(AudioInput, FilesThatCannotBeHeardGetAMessageNamingThem) {
  const UnreadableCase cases[] = {
      {"text", [](const std::string& p) { write_bytes(p, "play music\n"); },
       "is not audio that libsndfile can read (format not recognised)"},
      {"empty file", [](const std::string& p) { write_bytes(p, ""); },
       "is empty"},
      {"header-only WAV", wav_of(16000, 0), "holds no audio samples"},
      {"WAV cut inside its header", cut_to(wav_of(16000, 1000), 30),
       "is not audio that libsndfile can read (error in WAV file. No 'data' chunk marker)"},
      {"FLAC cut in its audio", cut_to(flac_of(8000), 2000),
       "cannot be read to its end: flac decoder lost sync"},
      {"shorter than a frame", wav_of(16000, 200),
       "is too short: it holds 12.5 ms of audio (200 samples at 16 kHz), and one analysis frame "
       "needs 410 samples (25.6 ms)"},
      {"longer than ten minutes", wav_of(100, 60100),
       "is longer than the 600 s the listener reads (a command is spoken in seconds)"},
      {"sample rate the converter cannot take", wav_of(50, 500),
       "has a sample rate of 50 Hz, which cannot be converted to 16 kHz"},
      {"missing file", nullptr, "no such file"},
  };
  const testutil::TempDir dir;
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(std::string(c.name) + ".wav");
    if (c.write) c.write(path);
    const AudioResult result = c.write ? read_both_ways(path) : read_audio(path);
    ASSERT_TRUE(std::holds_alternative<AudioFailure>(result));
    EXPECT_EQ(std::get<AudioFailure>(result).message(), path + ": " + c.what);
  }
  const AudioResult directory = read_audio(dir.path().string());
  ASSERT_TRUE(std::holds_alternative<AudioFailure>(directory));
  EXPECT_EQ(std::get<AudioFailure>(directory).message(),
            dir.path().string() + ": is a directory, not an audio file");
}

// A long recording comes block by block, the same samples as read whole; one
// whose header says it is longer than the limit gives no block at all.
TEST(AudioInput, StreamedSamplesAreTheWholeRecordingsAndTheLimitHolds) {
  const testutil::TempDir dir;
  write_audio(dir.file("a.wav"), kWav16, 44100, 2,
              interleave({sine(44100, 3.0, 440, 0.5), sine(44100, 3.0, 300, 0.2)}));
  std::vector<std::int16_t> streamed;
  std::size_t blocks = 0;
  const auto take = [&](SampleBlock block) {
    streamed.insert(streamed.end(), block.begin(), block.end());
    ++blocks;
  };
  EXPECT_FALSE(stream_audio(dir.file("a.wav"), kLongRecording, take).has_value());
  EXPECT_GT(blocks, 1u);
  EXPECT_EQ(streamed, std::get<AudioInput>(read_audio(dir.file("a.wav"))).samples);

  blocks = 0;
  const std::optional<AudioFailure> refused =
      stream_audio(dir.file("a.wav"), RecordingLimit{2.0, "2 s", "a test's limit"}, take);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->message(),
            dir.file("a.wav") + ": is longer than the 2 s the listener reads (a test's limit)");
  EXPECT_EQ(blocks, 0u);
}

TEST(AudioInput, AFileOfOneFrameIsRead) {
  const testutil::TempDir dir;
  write_audio(dir.file("a.wav"), kWav16, 16000, 1,
              std::vector<std::int16_t>(samples_for_one_frame(), 700));
  const AudioResult result = read_audio(dir.file("a.wav"));
  ASSERT_TRUE(std::holds_alternative<AudioInput>(result));
  EXPECT_EQ(std::get<AudioInput>(result).samples.size(), samples_for_one_frame());
}

}  // namespace
}  // namespace vrz::listen
