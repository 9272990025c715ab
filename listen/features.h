// The listener's front end: the features the English pack's Gaussians were
// trained on, computed from 16 kHz samples by the speech toolkit's own
// feature library with the parameters of language/model_conventions.h, so
// that a frame here is the frame the model's trainer saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vrz::listen {

// Cepstra per frame, and the width of a feature row: cepstra, their deltas
// and their double deltas (the model's three streams, in this order).
inline constexpr std::size_t kCepstra = 13;
inline constexpr std::size_t kFeatureWidth = 3 * kCepstra;

struct Features {
  std::size_t frames = 0;
  // frames x kFeatureWidth, row-major, after cepstral mean normalisation
  // over the utterance.
  std::vector<float> values;

  const float* frame(std::size_t i) const { return values.data() + i * kFeatureWidth; }
};

// The samples of one analysis window: audio shorter than this holds no
// whole frame.
std::size_t samples_for_one_frame();
// Samples between the starts of two frames (100 frames a second).
std::size_t samples_per_frame_shift();

// The front end's settings as the toolkit's programs take them on their
// command line ("-name", "value", ...): sphinx_fe given these computes the
// cepstra compute_cepstra does.
std::vector<std::string> front_end_arguments();

// The cepstra of each frame (frames x kCepstra, row-major), before mean
// normalisation. Frames the front end's voice activity detection finds to be
// silence away from speech are left out, as the model's training left them
// out; audio with no speech in it may give no frame at all.
std::vector<float> compute_cepstra(std::span<const std::int16_t> samples_16k);

// The feature rows of an utterance: the cepstra of the samples in their room
// (noise_floor.h: a noise floor, and a moment of it before and after),
// normalised by their mean over the utterance,
// then deltas and double deltas (the utterance's first and last frames
// repeated beyond its ends). No frames when compute_cepstra gives none.
Features compute_features(std::span<const std::int16_t> samples_16k);

// The same from cepstra (frames x kCepstra, as compute_cepstra gives them).
Features features_from_cepstra(std::vector<float> cepstra);

}  // namespace vrz::listen
