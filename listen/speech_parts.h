// Splits a long recording at its pauses into the parts a speaker says one at
// a time, as the device hears one utterance after another. The speech
// toolkit's voice-activity detector decides for each 10 ms frame whether
// speech goes on (speech starts after a short run of voiced frames and ends
// after a pause); each stretch of speech becomes a part, padded with a
// little of the audio around it, so that its first and last phones are
// whole. The detector weighs each frame against its estimate of the noise,
// which it first learns from the recording's opening second, as a device
// that has listened before the recording started would have it. Speech
// shorter than a minimum gives no part (a click, a cough); a part that
// reaches the longest length is cut there and the speech goes on in the next
// part. Samples come block by block and only the open part and a little
// audio before it are held, so memory does not grow with the recording.
// Tested by speech_parts_test.cc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace vrz::listen {

struct SplitOptions {
  double pause_seconds = 0.5;     // silence that ends a part
  double padding_seconds = 0.25;  // audio heard before and after the speech
  double shortest_seconds = 0.2;  // shorter speech gives no part
  double longest_seconds = 10.0;  // a part is cut at this length, padding included
};

struct SpeechPart {
  std::size_t first_sample = 0;       // where the part starts in the recording
  std::vector<std::int16_t> samples;  // 16 kHz mono, padding included

  double start_seconds() const;
  double end_seconds() const;
};

class SpeechSplitter {
 public:
  using PartDone = std::function<void(SpeechPart)>;

  explicit SpeechSplitter(const SplitOptions& options = {});
  ~SpeechSplitter();
  SpeechSplitter(const SpeechSplitter&) = delete;
  SpeechSplitter& operator=(const SpeechSplitter&) = delete;

  // Takes the recording's next 16 kHz samples; gives each part that ends in
  // them, in order.
  void add(std::span<const std::int16_t> samples, const PartDone& done);
  // The recording has ended: gives the part still open, if any.
  void finish(const PartDone& done);

 private:
  struct Detector;

  void warm_up_and_catch_up(const PartDone& done);
  void take_frame_decision(bool speech, const PartDone& done);
  void open_part(std::size_t speech_start);
  void close_part(std::size_t speech_end, std::size_t part_end, const PartDone& done);
  void cut_long_part(const PartDone& done);
  void forget_old_audio();

  SplitOptions options_;
  std::unique_ptr<Detector> detector_;
  std::size_t pause_frames_ = 0, start_frames_ = 0;
  std::size_t padding_ = 0, shortest_ = 0, longest_ = 0, kept_before_ = 0;

  std::vector<std::int16_t> held_;  // the recording's samples from held_from_ on
  std::size_t held_from_ = 0;
  bool warmed_up_ = false;
  std::size_t frames_decided_ = 0;
  bool in_speech_ = false;
  bool part_open_ = false;
  std::size_t part_start_ = 0, speech_start_ = 0;
};

}  // namespace vrz::listen
