// Speech for the listener's tests: espeak-ng's voice as a microphone in a
// quiet room would record it, with white noise 40 dB below the speech (a
// recording is never digital silence). The same text gives the same file.
#pragma once

#include <string>

namespace vrz::listen::testing {

// Writes the recording of text to wav_path (16-bit WAV at espeak-ng's rate,
// which the listener resamples) and returns the path.
std::string spoken_recording(const std::string& wav_path, const std::string& text,
                             const std::string& voice = "en-us", int words_per_minute = 150);

}  // namespace vrz::listen::testing
