// Reads a recording for the listener: WAV or any other format libsndfile
// reads, at any sample rate and channel count, as 16 kHz mono 16-bit samples
// (channels averaged, rate converted by libsamplerate), whole or block by
// block. Files are untrusted: whatever their bytes, reading ends in samples
// or in a failure that names the file and says what is wrong with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vrz::listen {

inline constexpr int kListenSampleRate = 16000;

// The longest recording the listener reads, with what a failure says of it.
// The cap keeps a header's claims from making it read, allocate or decode
// without bound.
struct RecordingLimit {
  double seconds;
  const char* length;  // the cap as the message names it
  const char* reason;  // why the cap is where it is
};

// A spoken command lasts seconds; a recording is held whole.
inline constexpr RecordingLimit kCommandRecording{600.0, "600 s", "a command is spoken in seconds"};
// A long recording (an evening of television) is read block by block and
// heard part by part, so only the time it takes grows with it.
inline constexpr RecordingLimit kLongRecording{6 * 3600.0, "6 h",
                                               "cut a longer recording into files"};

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

// The whole recording, at most kCommandRecording long.
AudioResult read_audio(const std::string& path);

// The same for a file's bytes held in memory; name stands for the file in a
// failure.
AudioResult read_audio_bytes(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads a recording to its end and gives its 16 kHz samples in order, a
// block at a time, holding no more of it than a block: nothing when every
// block was given, or the failure that stopped the reading (after the blocks
// before it). A recording whose header says it is longer than the limit is
// refused before any block; one that turns out longer, at the block that
// passes the limit.
using SampleBlock = std::span<const std::int16_t>;
std::optional<AudioFailure> stream_audio(const std::string& path, const RecordingLimit& limit,
                                         const std::function<void(SampleBlock)>& take);

}  // namespace vrz::listen
