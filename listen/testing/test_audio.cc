// Test audio for the listener; see test_audio.h.
#include "listen/testing/test_audio.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace vrz::listen::testing {
namespace {

constexpr int kRate = 16000;

// Write is a libsndfile call that counts in frames, not samples: 6 interleaved samples on 2
// channels are 3 frames. The file is closed before a short write throws, so the handle is not
// leaked.
template <typename Sample, typename Write>
void write_with(const std::string& path, int format, int rate, int channels,
                const std::vector<Sample>& interleaved, Write write) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failed open leaves no handle to ask; a null one gives the error of the last open.
  if (file == nullptr) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
  const auto frames =
      static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
  const sf_count_t written = write(file, interleaved.data(), frames);
  sf_close(file);
  if (written != frames) throw std::runtime_error(path + ": short write");
}

}  // namespace

std::vector<std::int16_t> speechlike_signal(double loud_seconds, double quiet_seconds,
                                            std::uint32_t seed) {
  std::mt19937 generator(seed);
  const auto loud = static_cast<std::size_t>(loud_seconds * kRate);
  const auto lead = static_cast<std::size_t>(quiet_seconds * kRate);
  // For 0.6 s loud and 1 s quiet this is 9600 + 2 * 16000 = 41600 samples, with the sound at 16000
  // to 25599.
  std::vector<std::int16_t> samples(loud + 2 * lead);
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Scaled by hand to -30 up to 30, because the standard fixes the numbers mt19937 gives but not
    // how its distributions turn them into values.
    const double noise = (static_cast<double>(generator()) / 4294967296.0 - 0.5) * 60.0;
    double value = noise;
    if (i >= lead && i < lead + loud) {
      const double t = static_cast<double>(i - lead) / static_cast<double>(loud);
      // The phase is summed step by step, so that the tone stays continuous while its frequency
      // changes with each sample.
      phase += 2 * std::numbers::pi * (200.0 + 3800.0 * t) / kRate;
      // t runs from 0 to 1, so t * loud_seconds is the time since the sound began and the swell
      // keeps 4 Hz at any length. It moves between 0.1 and 1.
      const double swell = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * 4.0 * t * loud_seconds);
      // With the noise already in value this makes nine times the quiet noise, at most 270, so the
      // peak of about 9270 fits 16 bits.
      value += 9000.0 * swell * std::sin(phase) + 8.0 * noise;
    }
    samples[i] = static_cast<std::int16_t>(std::lround(value));
  }
  return samples;
}

std::vector<float> sine(int rate, double seconds, double hz, double amplitude) {
  const auto count = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<float>(
        amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
  }
  return samples;
}

std::vector<float> interleave(const std::vector<std::vector<float>>& channels) {
  std::vector<float> interleaved;
  // The first channel sets the length, so no other may be shorter. Channels {1, 2} and {3, 4} give
  // 1, 3, 2, 4.
  const std::size_t frames = channels.empty() ? 0 : channels.front().size();
  for (std::size_t f = 0; f < frames; ++f) {
    for (const auto& channel : channels) interleaved.push_back(channel[f]);
  }
  return interleaved;
}

void write_audio(const std::string& path, int format, int rate, int channels,
                 const std::vector<float>& interleaved) {
  write_with(path, format, rate, channels, interleaved, sf_writef_float);
}

void write_audio(const std::string& path, int format, int rate, int channels,
                 const std::vector<std::int16_t>& interleaved) {
  write_with(path, format, rate, channels, interleaved, sf_writef_short);
}

}  // namespace vrz::listen::testing
