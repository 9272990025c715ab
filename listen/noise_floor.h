// The room a recording is heard in: a noise floor under it and a moment of
// that floor before and after it, so that no stretch is quieter than the
// quiet the model was trained on and no clip starts or ends in the middle of
// its speech.
//
// Microphones always hiss, and the model's silence learnt that hiss some 30
// to 40 dB below the speech; the exact zeros of a noise gate, a trimmed clip
// or a synthesiser lie 90 dB below it, where every Gaussian of the model is
// far away and whichever state happens to be widest takes the frame (a long
// word rather than silence). The device hears a stream in which speech
// always comes out of the room's quiet; a clip cut at the edges of its
// speech starts the front end's noise estimate on speech and gives its first
// phone no silence to follow. Tested by noise_floor_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrz::listen {

// How far below the loud part of an utterance its noise floor lies.
inline constexpr double kNoiseFloorBelowSpeechDb = 40.0;
// The floor heard before and after the recording: 0.2 s at 16 kHz.
inline constexpr std::size_t kQuietAroundSamples = 3200;

// The level of the loud part of an utterance: the RMS of its louder 25 ms
// windows (the 95th percentile, 10 ms apart), so that a click or a short
// shout does not set it; 0 for audio shorter than one window or all zeros.
double loud_level(std::span<const std::int16_t> samples);

// kQuietAroundSamples of silence, the samples, kQuietAroundSamples of
// silence, with white noise added throughout at kNoiseFloorBelowSpeechDb
// below the samples' loud level, from a generator with a fixed seed: the
// same file gets the same noise on every run and every machine. Audio that is
// digital silence throughout stays silence.
std::vector<std::int16_t> with_noise_floor(std::span<const std::int16_t> samples);

}  // namespace vrz::listen
