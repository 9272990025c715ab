/*
 * Measures how loud a clip's louder windows are, then pads the clip and adds Gaussian noise scaled
 * from that measure. The level is taken from the samples before padding, so the added silence
 * cannot lower it. The generator is built anew in each call, so no state passes from one clip to
 * the next.
 */
#include "listen/noise_floor.h"

#include <algorithm>
#include <cmath>

namespace vrz::listen {
namespace {

constexpr std::size_t kWindow = 400;  // 25 ms at 16 kHz
constexpr std::size_t kStep = 160;    // 10 ms
constexpr double kLoudQuantile = 0.95;

// splitmix64: a small generator whose sequence is fixed by its seed alone, on
// every compiler and library (the standard's distributions are not).
class NoiseSource {
 public:
  // Marsaglia's polar method: two standard normal values at a time, without
  // trigonometry.
  double normal() {
    if (spare_) {
      spare_ = false;
      return second_;
    }
    double u = 0, v = 0, s = 0;
    // Points outside the unit circle are drawn again, and so is s == 0, for which the logarithm
    // and the division below have no finite value.
    do {
      u = 2 * uniform() - 1;
      v = 2 * uniform() - 1;
      s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double scale = std::sqrt(-2 * std::log(s) / s);
    second_ = v * scale;
    spare_ = true;
    return u * scale;
  }

 private:
  double uniform() {  // in [0, 1)
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The shift leaves 53 bits, which a double holds exactly, so dividing by 2^53 cannot round up
    // to 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
  }

  std::uint64_t state_ = 0x5EED5EED5EED5EEDull;
  double second_ = 0;
  bool spare_ = false;
};

}  // namespace

double loud_level(std::span<const std::int16_t> samples) {
  if (samples.size() < kWindow) return 0;
  std::vector<double> levels;
  levels.reserve((samples.size() - kWindow) / kStep + 1);
  for (std::size_t start = 0; start + kWindow <= samples.size(); start += kStep) {
    double energy = 0;
    for (std::size_t i = start; i < start + kWindow; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    levels.push_back(std::sqrt(energy / kWindow));
  }
  // One second gives 98 windows, so the index is 0.95 * 97 = 92.15, cut to 92.
  const auto at = static_cast<std::size_t>(kLoudQuantile * static_cast<double>(levels.size() - 1));
  std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(at), levels.end());
  return levels[at];
}

std::vector<std::int16_t> with_noise_floor(std::span<const std::int16_t> samples) {
  std::vector<std::int16_t> out(kQuietAroundSamples, 0);
  out.insert(out.end(), samples.begin(), samples.end());
  out.resize(out.size() + kQuietAroundSamples, 0);
  // Decibels of amplitude divide by 20: 40 dB below a level of 5000 is a deviation of 50.
  const double deviation = loud_level(samples) * std::pow(10.0, -kNoiseFloorBelowSpeechDb / 20.0);
  if (deviation <= 0) return out;
  NoiseSource noise;
  for (std::int16_t& sample : out) {
    const double value = std::round(sample + deviation * noise.normal());
    sample = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
  }
  return out;
}

}  // namespace vrz::listen
