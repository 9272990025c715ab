// Fuzz target: a recording's bytes, in any format libsndfile knows, through
// the listener's audio reader and, when they read as audio, through its front
// end and the splitting of a long recording at its pauses. A failure naming
// the input is an expected outcome; features that are not finite, rows of
// the wrong width, and parts that are empty, overlap their predecessor's
// start or reach beyond the recording are faults.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "listen/audio_input.h"
#include "listen/features.h"
#include "listen/speech_parts.h"

namespace {

// The samples split as a long recording is, in blocks of an odd size.
void split_at_pauses(const std::vector<std::int16_t>& samples) {
  vrz::listen::SpeechSplitter splitter;
  std::size_t next_start = 0;
  const auto check = [&](const vrz::listen::SpeechPart& part) {
    if (part.samples.empty() || part.first_sample < next_start ||
        part.first_sample + part.samples.size() > samples.size()) {
      __builtin_trap();
    }
    next_start = part.first_sample;
  };
  const std::span<const std::int16_t> all(samples);
  for (std::size_t at = 0; at < all.size(); at += 999) {
    splitter.add(all.subspan(at, std::min<std::size_t>(999, all.size() - at)), check);
  }
  splitter.finish(check);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vrz::listen::AudioResult result = vrz::listen::read_audio_bytes({data, size}, "input");
  const auto* audio = std::get_if<vrz::listen::AudioInput>(&result);
  if (audio == nullptr) return 0;
  const vrz::listen::Features features = vrz::listen::compute_features(audio->samples);
  if (features.values.size() != features.frames * vrz::listen::kFeatureWidth) __builtin_trap();
  for (const float value : features.values) {
    if (!std::isfinite(value)) __builtin_trap();
  }
  split_at_pauses(audio->samples);
  vrz::fuzz::note_complete_run();
  return 0;
}
