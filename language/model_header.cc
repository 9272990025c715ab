/*
 * Reads the model header as a run of 32-bit values and checks that the loader can hold the
 * combination. Reading accepts whatever values it finds, so a caller must pass the result to
 * header_is_supported before using the dimension or widths to size anything.
 */
#include "language/model_header.h"

#include <array>

#include "language/byte_reader.h"

namespace vrz::language {

HeaderRead read_model_header(const std::string& path, ModelHeader& header) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) {
    header = ModelHeader();
    return HeaderRead::defaults;
  }
  ByteCursor reader(*bytes);
  std::array<std::int32_t*, ModelHeader::kAllValues> fields = {
      &header.dimension,         &header.static_width, &header.byte_means,
      &header.byte_variances,    &header.mean_offset,  &header.reserved1,
      &header.streams,           &header.per_stream_models, &header.reserved2,
      &header.weight_mode,       &header.packed_counts};
  for (int i = 0; i < ModelHeader::kAllValues; ++i) {
    std::int32_t value = 0;
    if (!reader.i32(value)) {
      // The first nine values must be there, the last two become 0. A failure at the eighth value
      // leaves the first seven already stored, so the header is unusable after a failed read.
      if (i < ModelHeader::kRequiredValues) return HeaderRead::failed;
      value = 0;
    }
    *fields[static_cast<std::size_t>(i)] = value;
  }
  return HeaderRead::ok;
}

bool header_is_supported(const ModelHeader& header) {
  if (header.dimension <= 0) return false;
  if (header.static_width < 0 || header.static_width > ModelHeader::kMaxStaticWidth) return false;
  if (header.weight_mode < 0 || header.weight_mode > ModelHeader::kMaxWeightMode) return false;
  return header.packed_counts == 0 || header.weight_mode != 0;
}

}  // namespace vrz::language
