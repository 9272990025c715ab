// Speech for the listener's tests: espeak-ng's voice as a microphone in a
// quiet room would record it, with white noise 40 dB below the speech (a
// recording is never digital silence). The same text gives the same file.
#pragma once

#include <string>
#include <vector>

namespace vrz::listen::testing {

// Writes the recording of text to wav_path (16-bit WAV at espeak-ng's rate,
// which the listener resamples) and returns the path.
std::string spoken_recording(const std::string& wav_path, const std::string& text,
                             const std::string& voice = "en-us", int words_per_minute = 150);

// Where one text's speech lies in a recording, in seconds.
struct SpokenStretch {
  double start = 0, end = 0;
};

// What the pauses of a sequence hold: the quiet room's noise (the whole
// recording under it, as a microphone has it), or exact zeros and no noise
// anywhere, as a synthesiser, a noise gate or a clip editor writes them.
enum class Pauses { kQuietRoom, kDigitalSilence };

// Writes a recording of the texts said one after another, each with the
// synthesiser's own silence trimmed away and a pause before it and after the
// last; gives where each text's speech lies.
std::vector<SpokenStretch> spoken_sequence(const std::string& wav_path,
                                           const std::vector<std::string>& texts,
                                           double pause_seconds, Pauses pauses);

}  // namespace vrz::listen::testing
