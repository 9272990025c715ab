// The listener's sample-rate conversion; see rate_converter.h.
#include "listen/rate_converter.h"

#include <samplerate.h>

#include <array>

#include "listen/audio_input.h"

namespace vrz::listen {

bool RateConverter::converts(int input_rate) {
  return input_rate > 0 &&
         src_is_valid_ratio(static_cast<double>(kListenSampleRate) / input_rate) != 0;
}

// Medium-quality sinc: a band-limited converter whose passband covers the
// model's filters (up to 6.8 kHz) at a fraction of the best one's cost.
RateConverter::RateConverter(int input_rate)
    : ratio_(static_cast<double>(kListenSampleRate) / input_rate) {
  if (input_rate != kListenSampleRate) state_ = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &error_);
}

RateConverter::~RateConverter() {
  if (state_ != nullptr) src_delete(state_);
}

std::string RateConverter::error() const { return src_strerror(error_); }

bool RateConverter::add(std::span<const float> input, std::vector<float>& output) {
  if (state_ == nullptr && error_ == 0) {
    output.insert(output.end(), input.begin(), input.end());
    return true;
  }
  return run(input, false, output);
}

bool RateConverter::finish(std::vector<float>& output) {
  if (state_ == nullptr && error_ == 0) return true;
  return run({}, true, output);
}

bool RateConverter::run(std::span<const float> input, bool end_of_input,
                        std::vector<float>& output) {
  if (state_ == nullptr) return false;  // src_new failed: error_ says why
  std::array<float, 4096> buffer{};
  SRC_DATA data{};
  // The last call has no input, yet the converter needs a pointer to flush
  // what it holds.
  static const float kNoInput = 0.0f;
  data.data_in = input.empty() ? &kNoInput : input.data();
  data.input_frames = static_cast<long>(input.size());
  data.end_of_input = end_of_input ? 1 : 0;
  data.src_ratio = ratio_;
  for (;;) {
    data.data_out = buffer.data();
    data.output_frames = static_cast<long>(buffer.size());
    error_ = src_process(state_, &data);
    if (error_ != 0) return false;
    output.insert(output.end(), buffer.begin(), buffer.begin() + data.output_frames_gen);
    // Done when a call neither takes input nor gives output.
    if (data.input_frames_used == 0 && data.output_frames_gen == 0) return true;
    data.data_in += data.input_frames_used;
    data.input_frames -= data.input_frames_used;
  }
}

}  // namespace vrz::listen
