/*
 * Converts 16-bit mean and variance vectors into packed bytes, two to a word, and writes them with
 * the shifts that were used. Each component position gets its own shift, taken from its largest
 * magnitude over all vectors, before the values are rounded to their high byte. The shifts of both
 * kinds gather in one scale buffer, which is written last, after the vector files have succeeded.
 */
#include "netcomp/model_conversion.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "language/byte_reader.h"
#include "netcomp/word_output.h"

namespace vrz::netcomp {
namespace {

constexpr std::int32_t kQuantiserLow = 0x4000;
constexpr std::int32_t kQuantiserHigh = 0x7FFF;
constexpr std::int32_t kSaturated = 0x7F00;
constexpr std::int32_t kLastRounded = 32511;  // above it rounding would pass 0x7F00
constexpr std::int32_t kHighByte = 0xFF00;

// Each of the count vectors takes 2 × dimension consecutive components.
struct VectorFile {
  std::uint16_t count = 0;
  std::vector<std::int16_t> components;
};

std::optional<VectorFile> read_vector_file(const std::string& path, std::size_t dimension) {
  const auto bytes = language::read_file_bytes(path);
  if (!bytes) return std::nullopt;
  ByteCursor reader(*bytes);
  VectorFile file;
  if (!reader.u16(file.count)) return std::nullopt;
  const std::size_t total = std::size_t{file.count} * 2 * dimension;
  // Checked before the resize, so a short file cannot cause a large allocation, and the reads
  // below need no check of their own. Extra bytes at the end are ignored.
  if (reader.remaining() / 2 < total) return std::nullopt;
  file.components.resize(total);
  for (auto& component : file.components) {
    std::uint16_t value = 0;
    reader.u16(value);
    // Keeps the bits and reads them as signed: 0xFFFF becomes -1.
    component = static_cast<std::int16_t>(value);
  }
  return file;
}

// Quantises one kind of vectors into output_dir and puts its shifts into
// the scale buffer.
bool convert_vectors(const std::string& input_dir, const std::string& output_dir,
                     const char* file_name, std::size_t dimension, bool low_byte_first,
                     std::span<std::uint16_t> shifts) {
  const auto vectors = read_vector_file(input_dir + file_name, dimension);
  if (!vectors) return false;
  const QuantisedVectors quantised =
      quantise_vectors(vectors->components, vectors->count, dimension);
  // The span must have room for 2 × dimension shifts, the number quantise_vectors returns.
  std::copy(quantised.shifts.begin(), quantised.shifts.end(), shifts.begin());
  WordOutput out;
  if (!out.open(output_dir + file_name, low_byte_first)) return false;
  // The count is unchanged, but each vector now takes dimension words instead of twice as many.
  out.put(vectors->count);
  for (const std::uint16_t word : quantised.words) out.put(word);
  return out.close();
}

// "scale.bin" of the input: 4 × dimension values; all 0 when there is none.
bool read_scale_buffer(const std::string& path, std::vector<std::uint16_t>& scale) {
  const auto bytes = language::read_file_bytes(path);
  // A file that cannot be read is no error and leaves the caller's zeros in place; one that is too
  // short fails the conversion.
  if (!bytes) return true;
  ByteCursor reader(*bytes);
  if (reader.remaining() / 2 < scale.size()) return false;
  for (auto& value : scale) reader.u16(value);
  return true;
}

bool convert(const std::string& input_dir, const std::string& output_dir,
             const ByteVectors& byte_vectors, const language::ModelHeader& header,
             bool low_byte_first) {
  const auto dimension_file = language::read_file_bytes(input_dir + kDimensionInput);
  if (!dimension_file) return false;
  ByteCursor dimension_reader(*dimension_file);
  std::uint16_t dimension_value = 0;
  if (!dimension_reader.u16(dimension_value) || dimension_value == 0) return false;
  const std::size_t dimension = dimension_value;

  std::vector<std::uint16_t> scale(4 * dimension, 0);
  if (!read_scale_buffer(input_dir + kConversionScaleFile, scale)) return false;
  // Both spans point into scale, so shifts written through them land in the buffer directly. With
  // dimension 3 it holds 12 values: 0 to 5 for the means, 6 to 11 for the variances.
  const std::span<std::uint16_t> mean_shifts = std::span(scale).first(2 * dimension);
  const std::span<std::uint16_t> variance_shifts = std::span(scale).last(2 * dimension);
  // A non-zero header field leaves the input's scale values as they were read. Otherwise they are
  // replaced, by new shifts when byte vectors are wanted and by zeros when not.
  if (header.byte_means == 0) {
    if (byte_vectors.means) {
      if (!convert_vectors(input_dir, output_dir, kMeanConversionFile, dimension, low_byte_first,
                           mean_shifts)) {
        return false;
      }
    } else {
      std::fill(mean_shifts.begin(), mean_shifts.end(), 0);
    }
  }
  if (header.byte_variances == 0) {
    if (byte_vectors.variances) {
      if (!convert_vectors(input_dir, output_dir, kVarianceConversionFile, dimension,
                           low_byte_first, variance_shifts)) {
        return false;
      }
    } else {
      std::fill(variance_shifts.begin(), variance_shifts.end(), 0);
    }
  }
  WordOutput out;
  if (!out.open(output_dir + kConversionScaleFile, low_byte_first)) return false;
  for (const std::uint16_t value : scale) out.put(value);
  return out.close();
}

}  // namespace

// Counts the doublings that bring the value into 0x4000 to 0x7FFF: 3000 goes to 6000, 12000 and
// 24000, so the shift is 3. Zero must return early, as doubling it would never end the loop;
// 32768, the magnitude of the lowest 16-bit value, needs no shift.
std::uint16_t quantiser_shift(std::int32_t largest_absolute) {
  if (largest_absolute <= 0 || largest_absolute > kQuantiserHigh) return 0;
  std::uint16_t shift = 0;
  for (std::int32_t value = largest_absolute; value < kQuantiserLow; value *= 2) ++shift;
  return shift;
}

std::int16_t quantise(std::int16_t value, std::uint16_t shift) {
  // Works on the magnitude, so that a value and its negative round alike; 64 bits leave room for
  // 32768 and for the shift.
  const std::int64_t magnitude = std::abs(std::int64_t{value}) << shift;
  std::int64_t rounded = 0;
  if (magnitude > kQuantiserHigh) {
    rounded = kSaturated;
  } else if (magnitude > kLastRounded) {
    // Cutting the low byte gives 0x7F00 for this whole range, whereas adding 128 to 32767 would
    // carry into 0x8000, beyond a positive 16-bit value.
    rounded = magnitude & kHighByte;
  } else {
    // Rounds to the nearest multiple of 256: 3000 with shift 3 is 24000, plus 128 is 24128, and
    // the mask leaves 24064, or 0x5E00.
    rounded = (magnitude + 128) & kHighByte;
  }
  return static_cast<std::int16_t>(value < 0 ? -rounded : rounded);
}

QuantisedVectors quantise_vectors(std::span<const std::int16_t> components, std::size_t count,
                                  std::size_t dimension) {
  const std::size_t width = 2 * dimension;
  QuantisedVectors result;
  // With no vectors the shifts stay 0 and no words are produced.
  result.shifts.assign(width, 0);
  for (std::size_t j = 0; j < width; ++j) {
    std::int32_t largest = 0;
    for (std::size_t v = 0; v < count; ++v) {
      largest = std::max(largest, std::abs(std::int32_t{components[v * width + j]}));
    }
    result.shifts[j] = quantiser_shift(largest);
  }
  result.words.reserve(count * dimension);
  for (std::size_t v = 0; v < count; ++v) {
    const std::int16_t* vector = components.data() + v * width;
    for (std::size_t i = 0; i < dimension; ++i) {
      const auto high = static_cast<std::uint16_t>(quantise(vector[i], result.shifts[i]));
      const auto low =
          static_cast<std::uint16_t>(quantise(vector[i + dimension], result.shifts[i + dimension]));
      // The first half of the vector supplies the high bytes, the second half the low ones: 0x5E00
      // and 0xA200 (-24064) pack into 0x5EA2.
      result.words.push_back(static_cast<std::uint16_t>((high & kHighByte) | (low >> 8)));
    }
  }
  return result;
}

int convert_model(const std::string& input_dir, const std::string& output_dir,
                  const ByteVectors& byte_vectors, const language::ModelHeader& header,
                  bool low_byte_first) {
  try {
    // Turns success into 0 and failure, including lack of memory, into 1. Output files written
    // before a failure are not removed here.
    return convert(input_dir, output_dir, byte_vectors, header, low_byte_first) ? 0 : 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

}  // namespace vrz::netcomp
