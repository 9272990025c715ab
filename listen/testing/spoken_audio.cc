#include "listen/testing/spoken_audio.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "listen/testing/test_audio.h"

namespace vrz::listen::testing {

std::string spoken_recording(const std::string& wav_path, const std::string& text,
                             const std::string& voice, int words_per_minute) {
  const std::string clean = wav_path + ".clean.wav";
  const std::string command = "'" + std::string(VRZ_ESPEAK_PATH) + "' -v " + voice + " -s " +
                              std::to_string(words_per_minute) + " -w '" + clean + "' '" + text + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("espeak-ng failed: " + command);
  SF_INFO info{};
  SNDFILE* file = sf_open(clean.c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels != 1) throw std::runtime_error("espeak-ng wrote no mono WAV");
  std::vector<float> samples(static_cast<std::size_t>(info.frames));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  std::remove(clean.c_str());
  double energy = 0;
  for (float s : samples) energy += double{s} * s;
  const double noise_rms = std::sqrt(energy / static_cast<double>(samples.size())) / 100.0;
  std::mt19937 generator(7);
  std::normal_distribution<double> noise(0.0, noise_rms);
  for (float& s : samples) s += static_cast<float>(noise(generator));
  write_audio(wav_path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, info.samplerate, 1, samples);
  return wav_path;
}

}  // namespace vrz::listen::testing
