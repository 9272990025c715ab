/*
 * Makes speech recordings by running the synthesiser as a shell command, reading its scratch WAV
 * back as floats, mixing in noise and writing 16-bit WAV. A single text keeps the synthesiser's
 * own silence, while a sequence is trimmed and joined with zero-filled pauses. In a sequence the
 * noise comes last, once all the speech is in place, because its level is taken from the energy of
 * the speech alone and it must lie under the pauses too.
 */
#include "listen/testing/spoken_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "listen/testing/test_audio.h"

namespace vrz::listen::testing {
namespace {

struct Synthesised {
  std::vector<float> samples;
  int rate = 0;
};

Synthesised synthesise(const std::string& scratch_wav, const std::string& text,
                       const std::string& voice, int words_per_minute) {
  const std::string command = "'" + std::string(VRZ_ESPEAK_PATH) + "' -v " + voice + " -s " +
                              std::to_string(words_per_minute) + " -w '" + scratch_wav + "' '" +
                              text + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("espeak-ng failed: " + command);
  // libsndfile wants the format field zero before it opens a file for reading; it fills in the
  // rest itself.
  SF_INFO info{};
  SNDFILE* file = sf_open(scratch_wav.c_str(), SFM_READ, &info);
  if (file == nullptr || info.channels != 1) throw std::runtime_error("espeak-ng wrote no mono WAV");
  Synthesised speech{std::vector<float>(static_cast<std::size_t>(info.frames)), info.samplerate};
  sf_readf_float(file, speech.samples.data(), info.frames);
  sf_close(file);
  std::remove(scratch_wav.c_str());
  return speech;
}

// White noise 40 dB below the root-mean-square of the speech samples.
void add_quiet_noise(std::vector<float>& samples, double speech_energy, std::size_t speech_samples) {
  // 40 dB is a factor of 100 in amplitude, so speech at a root-mean-square of 0.1 gets noise at
  // 0.001.
  const double noise_rms = std::sqrt(speech_energy / static_cast<double>(speech_samples)) / 100.0;
  // The fixed seed repeats the same noise on each run.
  std::mt19937 generator(7);
  std::normal_distribution<double> noise(0.0, noise_rms);
  for (float& s : samples) s += static_cast<float>(noise(generator));
}

double energy(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double{s} * s;
  return sum;
}

// The samples without the synthesiser's silence before and after the speech.
std::vector<float> trimmed(const std::vector<float>& samples) {
  const auto loud = [](float s) { return std::abs(s) > 0.01f; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  // base() of the reverse iterator points one past the last loud sample, so the range includes it.
  // For 0, 0.5, 0, 0.2, 0 the result is 0.5, 0, 0.2: quiet inside the speech stays. With no loud
  // sample, first is the end and last the beginning, which gives an empty vector.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return first < last ? std::vector<float>(first, last) : std::vector<float>();
}

}  // namespace

std::string spoken_recording(const std::string& wav_path, const std::string& text,
                             const std::string& voice, int words_per_minute) {
  Synthesised speech = synthesise(wav_path + ".clean.wav", text, voice, words_per_minute);
  add_quiet_noise(speech.samples, energy(speech.samples), speech.samples.size());
  write_audio(wav_path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, speech.rate, 1, speech.samples);
  return wav_path;
}

std::vector<SpokenStretch> spoken_sequence(const std::string& wav_path,
                                           const std::vector<std::string>& texts,
                                           double pause_seconds, Pauses pauses) {
  std::vector<float> samples;
  std::vector<SpokenStretch> stretches;
  double speech_energy = 0;
  std::size_t speech_samples = 0;
  int rate = 0;
  for (const std::string& text : texts) {
    const Synthesised speech = synthesise(wav_path + ".clean.wav", text, "en-us", 150);
    rate = speech.rate;
    const std::vector<float> said = trimmed(speech.samples);
    samples.resize(samples.size() + static_cast<std::size_t>(pause_seconds * rate), 0.0f);
    // Taken after the pause is appended, so the stretch starts at the first loud sample and not at
    // the pause.
    const double start = static_cast<double>(samples.size()) / rate;
    samples.insert(samples.end(), said.begin(), said.end());
    stretches.push_back({start, static_cast<double>(samples.size()) / rate});
    speech_energy += energy(said);
    speech_samples += said.size();
  }
  samples.resize(samples.size() + static_cast<std::size_t>(pause_seconds * rate), 0.0f);
  if (pauses == Pauses::kQuietRoom) {
    // The count is at least 1, so that texts trimmed to nothing do not lead to 0 / 0.
    add_quiet_noise(samples, speech_energy, std::max<std::size_t>(speech_samples, 1));
  }
  write_audio(wav_path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, samples);
  return stretches;
}

}  // namespace vrz::listen::testing
