// The model header "LRS-1.bin": the feature dimension and the options that
// say how the rest of the acoustic model is laid out.
#pragma once

#include <cstdint>
#include <string>

namespace vrz::language {

struct ModelHeader {
  // Fields in file order; the defaults apply when the pack has no header.
  std::int32_t dimension = 16;
  std::int32_t static_width = 8;
  std::int32_t byte_means = 0;
  std::int32_t byte_variances = 0;
  std::int32_t mean_offset = 1;
  std::int32_t reserved1 = 0;
  std::int32_t streams = 2;
  std::int32_t per_stream_models = 0;
  std::int32_t reserved2 = 1;
  // Optional: 0 when the file ends before them.
  std::int32_t weight_mode = 0;
  std::int32_t packed_counts = 0;

  // Values every header has; a shorter file fails the load.
  static constexpr int kRequiredValues = 9;
  static constexpr int kAllValues = 11;
  // The built-in mean offset has eleven components.
  static constexpr std::int32_t kMaxStaticWidth = 11;
  static constexpr std::int32_t kMaxWeightMode = 2;
};

enum class HeaderRead { ok, defaults, failed };

// Reads the header; a missing file gives the defaults, a file of fewer than
// nine values fails.
HeaderRead read_model_header(const std::string& path, ModelHeader& header);

// True for a combination the loader can hold: a positive dimension, a static
// width of 0 to 11, a weight mode of 0 to 2, and packed counts only with a
// weight mode (packed records hold no weights).
bool header_is_supported(const ModelHeader& header);

}  // namespace vrz::language
