/*
 * Rebuilds mean vectors by adding a small correction to each component of a shared centroid. Four
 * files are read whole first: the centroids, each mean's class, the correction table, and the
 * packed numbers that select from it. One pass over all components then unpacks a number, checks
 * both indices and stores the sum.
 */
#include "language/compressed_means.h"

#include <vector>

#include "language/byte_reader.h"
#include "language/model_files.h"

namespace vrz::language {

namespace {

// A 16-bit count, with skip_unused one further unused value, then count × width
// 16-bit values, all of which must be there.
bool read_short_counted(const std::string& path, bool skip_unused, std::uint64_t width,
                        std::uint16_t& count, std::vector<std::uint16_t>& values) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  std::uint16_t unused = 0;
  if (!reader.u16(count) || (skip_unused && !reader.u16(unused))) return false;
  return reader.u16s(count * width, values);
}

// The count is of 16-bit words, each of which packs several correction numbers.
bool read_correction_numbers(const std::string& path, std::vector<std::uint16_t>& words) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteCursor reader(*bytes);
  std::uint32_t count = 0;
  return reader.u32(count) && reader.u16s(count, words);
}

}  // namespace

// A failed read leaves means untouched, but an index out of range is found only while filling, so
// means may be used only after true. With dimension 0 the total is 0 and the divisions by it are
// never reached.
bool read_compressed_means(const std::string& model_dir, std::uint32_t dimension,
                           VectorTable& means) {
  namespace files = model_files;
  std::uint16_t centroid_count = 0, mean_count = 0, correction_count = 0;
  std::vector<std::uint16_t> centroids, classes, corrections, numbers;
  if (!read_short_counted(model_dir + std::string(files::kCentroids), true, dimension,
                          centroid_count, centroids) ||
      !read_short_counted(model_dir + std::string(files::kMeanClasses), true, 1, mean_count,
                          classes) ||
      !read_short_counted(model_dir + std::string(files::kCorrections), false, dimension,
                          correction_count, corrections) ||
      !read_correction_numbers(model_dir + std::string(files::kCorrectionNumbers), numbers)) {
    return false;
  }
  // The size of the correction table decides the packing: two 8-bit numbers to a word, or four
  // 4-bit ones.
  const bool wide = correction_count == files::kWideCorrectionTable;
  const unsigned bits = wide ? 8 : 4;
  const unsigned per_word = 16 / bits;
  const std::uint64_t total = std::uint64_t{mean_count} * dimension;
  // Ten components at 4 bits need three words, as two hold only eight numbers.
  if (numbers.size() * std::uint64_t{per_word} < total) return false;

  means = VectorTable();
  means.count = mean_count;
  means.dimension = dimension;
  means.components.resize(total);
  for (std::uint64_t i = 0; i < total; ++i) {
    const std::uint32_t mean = static_cast<std::uint32_t>(i / dimension);
    const std::uint32_t component = static_cast<std::uint32_t>(i % dimension);
    const std::uint16_t centroid = classes[mean];
    // Numbers are packed lowest bits first and run on across vectors without padding. At 4 bits, i
    // = 6 is in word 1 at shift 8.
    const unsigned shift = static_cast<unsigned>(i % per_word) * bits;
    const unsigned number = (numbers[i / per_word] >> shift) & ((1u << bits) - 1);
    // Both values come from the files and index the tables just below, so they must be checked
    // first.
    if (centroid >= centroid_count || number >= correction_count) return false;
    // Corrections are grouped by component, centroids by class. The sum wraps to 16 bits and is
    // then read as signed: 0xFFFE plus 5 gives 3, that is -2 + 5.
    const std::uint16_t sum = static_cast<std::uint16_t>(
        centroids[std::size_t{centroid} * dimension + component] +
        corrections[std::size_t{component} * correction_count + number]);
    means.components[i] = static_cast<std::int16_t>(sum);
  }
  return true;
}

}  // namespace vrz::language
