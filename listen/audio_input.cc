// Reads recordings for the listener with libsndfile, from a path or from
// bytes in memory (libsndfile's virtual I/O), and turns them into 16 kHz mono
// samples; see audio_input.h.
#include "listen/audio_input.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <system_error>

#include "listen/features.h"
#include "listen/rate_converter.h"

namespace vrz::listen {
namespace {

// Interleaved samples read at a time, whatever the channel count.
constexpr std::size_t kBlockSamples = std::size_t{1} << 16;

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

AudioFailure failure(const std::string& name, const std::string& what) { return {name, what}; }

// libsndfile's reason, briefly: "Format not recognised." -> "format not
// recognised", "Error : FLAC decoder lost sync." -> "FLAC decoder lost sync".
std::string library_reason(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  for (const std::string prefix : {"Error : ", "error : "}) {
    if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
  }
  while (!reason.empty() &&
         (reason.back() == '.' || std::isspace(static_cast<unsigned char>(reason.back())))) {
    reason.pop_back();
  }
  if (reason.empty()) return "unknown reason";
  const bool acronym = reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[1]));
  if (!acronym) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

std::string milliseconds(double seconds) {
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << seconds * 1000.0 << " ms";
  return text.str();
}

// A sample as the mix takes it: values beyond full scale are clipped, and
// the NaNs and infinities a float file may hold count as silence.
float sane_sample(float value) {
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void mix_to_mono(const std::vector<float>& interleaved, std::size_t frames, std::size_t channels,
                 std::vector<float>& mono) {
  mono.resize(frames);
  for (std::size_t f = 0; f < frames; ++f) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < channels; ++c) sum += sane_sample(interleaved[f * channels + c]);
    mono[f] = sum / static_cast<float>(channels);
  }
}

std::int16_t to_int16(float value) {
  if (!std::isfinite(value)) return 0;
  const double scaled = std::clamp(static_cast<double>(value) * 32768.0, -32768.0, 32767.0);
  return static_cast<std::int16_t>(std::lround(scaled));
}

AudioFailure too_long(const std::string& name, const RecordingLimit& limit) {
  return failure(name, std::string("is longer than the ") + limit.length +
                           " the listener reads (" + limit.reason + ")");
}

// A file whose samples the listener cannot take at all.
std::optional<AudioFailure> unusable(const SF_INFO& info, const std::string& name) {
  if (info.channels < 1) return failure(name, "has no audio channels");
  if (!RateConverter::converts(info.samplerate)) {
    return failure(name, "has a sample rate of " + std::to_string(info.samplerate) +
                             " Hz, which cannot be converted to 16 kHz");
  }
  return std::nullopt;
}

// Gives the converted samples held so far as 16-bit samples and empties the
// store.
void give_converted(std::vector<float>& converted, std::vector<std::int16_t>& samples,
                    const std::function<void(SampleBlock)>& take) {
  if (converted.empty()) return;
  samples.resize(converted.size());
  std::transform(converted.begin(), converted.end(), samples.begin(), to_int16);
  converted.clear();
  take(samples);
}

// The whole file at 16 kHz, block by block; a failure when it cannot be read
// to its end or is longer than the limit. libsndfile gives SF_COUNT_MAX
// frames when it cannot tell the length from the header.
std::optional<AudioFailure> read_converted(SNDFILE* file, const SF_INFO& info,
                                           const std::string& name, const RecordingLimit& limit,
                                           const std::function<void(SampleBlock)>& take) {
  if (auto failed = unusable(info, name)) return failed;
  const double longest_frames = limit.seconds * info.samplerate;
  if (info.frames != SF_COUNT_MAX && static_cast<double>(info.frames) > longest_frames) {
    return too_long(name, limit);
  }
  const auto channels = static_cast<std::size_t>(info.channels);
  const std::size_t frames_per_block = std::max<std::size_t>(1, kBlockSamples / channels);
  std::vector<float> block(frames_per_block * channels);
  std::vector<float> mono;
  std::vector<float> converted;
  std::vector<std::int16_t> samples;
  RateConverter converter(info.samplerate);
  double frames_read = 0;
  for (;;) {
    const sf_count_t got =
        sf_readf_float(file, block.data(), static_cast<sf_count_t>(frames_per_block));
    if (got <= 0) break;
    frames_read += static_cast<double>(got);
    if (frames_read > longest_frames) return too_long(name, limit);
    mix_to_mono(block, static_cast<std::size_t>(got), channels, mono);
    if (!converter.add(mono, converted)) {
      return failure(name, "cannot be converted to 16 kHz: " + converter.error());
    }
    give_converted(converted, samples, take);
  }
  if (sf_error(file) != SF_ERR_NO_ERROR) {
    return failure(name, "cannot be read to its end: " + library_reason(file));
  }
  if (frames_read == 0) return failure(name, "holds no audio samples");
  if (!converter.finish(converted)) {
    return failure(name, "cannot be converted to 16 kHz: " + converter.error());
  }
  give_converted(converted, samples, take);
  return std::nullopt;
}

AudioResult decode(SNDFILE* file, const SF_INFO& info, const std::string& name) {
  AudioInput audio;
  const auto keep = [&](SampleBlock block) {
    audio.samples.insert(audio.samples.end(), block.begin(), block.end());
  };
  if (auto failed = read_converted(file, info, name, kCommandRecording, keep)) return *failed;
  if (audio.samples.size() < samples_for_one_frame()) {
    const double frame_seconds = static_cast<double>(samples_for_one_frame()) / kListenSampleRate;
    return failure(name, "is too short: it holds " + milliseconds(audio.seconds()) + " of audio (" +
                             std::to_string(audio.samples.size()) +
                             " samples at 16 kHz), and one analysis frame needs " +
                             std::to_string(samples_for_one_frame()) + " samples (" +
                             milliseconds(frame_seconds) + ")");
  }
  return audio;
}

// Why libsndfile did not open a file: the system's reason (permissions, a
// read error) or the bytes' (not a format it knows, a damaged header).
AudioFailure not_opened(const std::string& name) {
  if (sf_error(nullptr) == SF_ERR_SYSTEM) {
    return failure(name, "cannot be opened: " + library_reason(nullptr));
  }
  return failure(name, "is not audio that libsndfile can read (" + library_reason(nullptr) + ")");
}

// A file's bytes in memory, read through libsndfile's virtual I/O.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  sf_count_t position = 0;

  sf_count_t size() const { return static_cast<sf_count_t>(bytes.size()); }
};

MemoryFile& memory(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t memory_length(void* user) { return memory(user).size(); }

sf_count_t memory_seek(sf_count_t offset, int whence, void* user) {
  MemoryFile& file = memory(user);
  const sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.size() : 0;
  if (offset < -base || offset > std::numeric_limits<sf_count_t>::max() - base) return -1;
  file.position = base + offset;
  return file.position;
}

sf_count_t memory_read(void* destination, sf_count_t count, void* user) {
  MemoryFile& file = memory(user);
  if (count <= 0 || file.position >= file.size()) return 0;
  const sf_count_t taken = std::min(count, file.size() - file.position);
  std::memcpy(destination, file.bytes.data() + file.position, static_cast<std::size_t>(taken));
  file.position += taken;
  return taken;
}

sf_count_t memory_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t memory_tell(void* user) { return memory(user).position; }

// A file opened from its path, or why it cannot be.
std::variant<SndFile, AudioFailure> open_file(const std::string& path, SF_INFO& info) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return failure(path, "no such file");
  if (status.type() == fs::file_type::directory) {
    return failure(path, "is a directory, not an audio file");
  }
  if (status.type() == fs::file_type::regular && fs::file_size(path, error) == 0 && !error) {
    return failure(path, "is empty");
  }
  SndFile file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) return not_opened(path);
  return file;
}

}  // namespace

AudioResult read_audio(const std::string& path) {
  SF_INFO info{};
  std::variant<SndFile, AudioFailure> file = open_file(path, info);
  if (auto* failed = std::get_if<AudioFailure>(&file)) return std::move(*failed);
  return decode(std::get<SndFile>(file).get(), info, path);
}

std::optional<AudioFailure> stream_audio(const std::string& path, const RecordingLimit& limit,
                                         const std::function<void(SampleBlock)>& take) {
  SF_INFO info{};
  std::variant<SndFile, AudioFailure> file = open_file(path, info);
  if (auto* failed = std::get_if<AudioFailure>(&file)) return std::move(*failed);
  return read_converted(std::get<SndFile>(file).get(), info, path, limit, take);
}

AudioResult read_audio_bytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  if (bytes.empty()) return failure(name, "is empty");
  SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
  MemoryFile memory_file{bytes, 0};
  SF_INFO info{};
  const SndFile file(sf_open_virtual(&io, SFM_READ, &info, &memory_file));
  if (!file) return not_opened(name);
  return decode(file.get(), info, name);
}

}  // namespace vrz::listen
