// Fuzz target: a recording's bytes, in any format libsndfile knows, through
// the listener's audio reader and, when they read as audio, through its front
// end. A failure naming the input is an expected outcome; features that are
// not finite, or rows of the wrong width, are faults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "listen/audio_input.h"
#include "listen/features.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vrz::listen::AudioResult result = vrz::listen::read_audio_bytes({data, size}, "input");
  const auto* audio = std::get_if<vrz::listen::AudioInput>(&result);
  if (audio == nullptr) return 0;
  const vrz::listen::Features features = vrz::listen::compute_features(audio->samples);
  if (features.values.size() != features.frames * vrz::listen::kFeatureWidth) __builtin_trap();
  for (const float value : features.values) {
    if (!std::isfinite(value)) __builtin_trap();
  }
  vrz::fuzz::note_complete_run();
  return 0;
}
