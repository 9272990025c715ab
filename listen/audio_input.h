// Reads a recording for the listener: WAV or any other format libsndfile
// reads, at any sample rate and channel count, as 16 kHz mono 16-bit samples
// (channels averaged, rate converted by libsamplerate). Files are untrusted:
// whatever their bytes, reading ends in samples or in a failure that names
// the file and says what is wrong with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vrz::listen {

// The rate and the longest recording the listener takes: a spoken command
// lasts seconds, and the cap keeps a header's claims from making it read or
// allocate without bound.
inline constexpr int kListenSampleRate = 16000;
inline constexpr double kLongestRecordingSeconds = 600.0;

struct AudioFailure {
  std::string file;
  std::string what;
  // "FILE: what"
  std::string message() const { return file + ": " + what; }
};

struct AudioInput {
  std::vector<std::int16_t> samples;  // 16 kHz mono
  double seconds() const { return static_cast<double>(samples.size()) / kListenSampleRate; }
};

using AudioResult = std::variant<AudioInput, AudioFailure>;

AudioResult read_audio(const std::string& path);

// The same for a file's bytes held in memory; name stands for the file in a
// failure.
AudioResult read_audio_bytes(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace vrz::listen
