// Audio for the listener's tests: deterministic synthetic signals (never
// digital silence) and files written with libsndfile in any format it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrz::listen::testing {

// Something like a spoken word at 16 kHz: quiet noise, then a gliding tone
// (200 Hz to 4 kHz) with a syllable-rate swell under noise for loud_seconds,
// then quiet noise again. The same seed gives the same samples on every
// machine.
std::vector<std::int16_t> speechlike_signal(double loud_seconds, double quiet_seconds,
                                            std::uint32_t seed);

// A sine of the given frequency and amplitude (full scale 1).
std::vector<float> sine(int rate, double seconds, double hz, double amplitude);

// Interleaves channels of equal length.
std::vector<float> interleave(const std::vector<std::vector<float>>& channels);

// Writes samples as an audio file; format is a libsndfile SF_FORMAT_*
// combination. Floats are written as they are (full scale 1), 16-bit samples
// unchanged.
void write_audio(const std::string& path, int format, int rate, int channels,
                 const std::vector<float>& interleaved);
void write_audio(const std::string& path, int format, int rate, int channels,
                 const std::vector<std::int16_t>& interleaved);

}  // namespace vrz::listen::testing
