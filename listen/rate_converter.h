// Converts mono audio from a recording's sample rate to the listener's
// 16 kHz with libsamplerate's sinc converter, block by block, so that memory
// grows with the 16 kHz output only, whatever the input rate.
#pragma once

#include <span>
#include <string>
#include <vector>

struct SRC_STATE_tag;  // libsamplerate's converter

namespace vrz::listen {

class RateConverter {
 public:
  // Whether audio at this rate can be converted (the converter takes ratios
  // up to 256 either way).
  static bool converts(int input_rate);

  explicit RateConverter(int input_rate);
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  // Converts a block and appends the output; false on a converter error
  // (error() says which).
  bool add(std::span<const float> input, std::vector<float>& output);
  // Appends what the converter still holds after the last block.
  bool finish(std::vector<float>& output);
  std::string error() const;

 private:
  bool run(std::span<const float> input, bool end_of_input, std::vector<float>& output);

  double ratio_ = 1.0;
  SRC_STATE_tag* state_ = nullptr;  // none when the rates are equal
  int error_ = 0;
};

}  // namespace vrz::listen
