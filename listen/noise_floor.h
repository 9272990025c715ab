// A noise floor under every recording, so that no stretch of it is quieter
// than the quiet the model was trained on. Microphones always hiss, and the
// model's silence learnt that hiss some 30 to 40 dB below the speech; the
// exact zeros of a noise gate, a trimmed clip or a synthesiser lie 90 dB
// below it, where every Gaussian of the model is far away and whichever state
// happens to be widest takes the frame (a long word rather than silence).
// White noise a fixed distance below the utterance's loud part restores what
// the model expects and leaves speech as it was. Tested by noise_floor_test.cc.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vrz::listen {

// How far below the loud part of an utterance its noise floor lies.
inline constexpr double kNoiseFloorBelowSpeechDb = 40.0;

// The level of the loud part of an utterance: the RMS of its louder 25 ms
// windows (the 95th percentile, 10 ms apart), so that a click or a short
// shout does not set it; 0 for audio shorter than one window or all zeros.
double loud_level(std::span<const std::int16_t> samples);

// The samples with white noise added at kNoiseFloorBelowSpeechDb below their
// loud level, from a generator with a fixed seed: the same file gets the
// same noise on every run and every machine. Digital silence throughout stays
// silence.
std::vector<std::int16_t> with_noise_floor(std::span<const std::int16_t> samples);

}  // namespace vrz::listen
