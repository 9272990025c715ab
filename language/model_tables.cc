/*
 * Works out where the parts of a mixture record lie in the flat mixture table, without copying its
 * values. mixture_record turns a record number into a start position and the two values found
 * there; mixture_record_layout derives positions, stride and length from them and the header.
 * Packed counts take precedence over the weight mode.
 */
#include "language/model_tables.h"

#include "language/model_files.h"

namespace vrz::language {

MixtureRecord mixture_record_layout(const ModelHeader& header, std::uint32_t start,
                                    std::uint16_t first_value, std::uint16_t second_value) {
  MixtureRecord record;
  record.start = start;
  if (header.packed_counts != 0) {
    // The count's high byte names the weight set; two values per Gaussian.
    record.gaussians = first_value & model_files::kPackedCountMask;
    record.weights_inline = false;
    // A first value of 0x0203 gives 3 Gaussians of weight set 2 and a length of 1 + 2 * 3 = 7.
    record.weight_set = first_value >> model_files::kPackedSetShift;
    record.first_gaussian = start + 1;
    record.values_per_gaussian = 2;
    record.length = 1 + 2 * record.gaussians;
    return record;
  }
  record.gaussians = first_value;
  switch (header.weight_mode) {
    case 0:
      record.first_gaussian = start + 1;
      record.values_per_gaussian = 3;
      record.length = 1 + 3 * record.gaussians;
      break;
    case 1:  // the value after the count names the weight set
      record.weights_inline = false;
      record.weight_set = second_value;
      record.first_gaussian = start + 2;
      record.values_per_gaussian = 2;
      record.length = 2 + 2 * record.gaussians;
      break;
    default:  // weight mode 2: the set follows from the Gaussian count
      record.weights_inline = false;
      // 4 Gaussians take set 3; the test for 0 keeps the unsigned subtraction from wrapping.
      record.weight_set = record.gaussians == 0 ? 0 : record.gaussians - 1;
      record.first_gaussian = start + 1;
      record.values_per_gaussian = 2;
      record.length = 1 + 2 * record.gaussians;
      break;
  }
  return record;
}

std::optional<MixtureRecord> mixture_record(const ModelHeader& header, const ModelTables& model,
                                            std::uint32_t record) {
  if (record >= model.mixture_starts.size()) return std::nullopt;
  const std::uint32_t start = model.mixture_starts[record];
  // Reads past the table's end yield 0 through at(); widening start keeps the + 1 from wrapping.
  return mixture_record_layout(header, start, model.mixtures.at(start),
                               model.mixtures.at(std::uint64_t{start} + 1));
}

}  // namespace vrz::language
