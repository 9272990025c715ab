// The acoustic model part of a package: units (one per stream and triphone),
// HMM shapes, mixtures with their mean and variance vectors, and the variance
// constants. Each file decodes on its own; how the files point into each
// other is checked by the network check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_cursor.h"
#include "proof/decode_result.h"

namespace vrz::proof {

// "boot5507.bin": unit u = stream x triphones + triphone.
struct UnitRecord {
  std::uint16_t position = 0;      // its position in the file
  std::uint16_t hmm_position = 0;  // where its HMM record starts in "boot5510.bin"
  std::vector<std::uint16_t> mixtures;  // output numbers of its emitting states' mixtures
};
struct UnitFile {
  std::uint16_t total_words = 0;
  std::vector<UnitRecord> units;
};

// "boot5510.bin": HMM records of n x n values, the first of which is n.
struct HmmRecord {
  std::size_t position = 0;  // from 0, as the units refer to it
  std::uint16_t size = 0;    // n
  std::vector<std::uint16_t> values;
};
struct HmmFile {
  std::uint16_t total_words = 0;
  std::vector<HmmRecord> records;
};

// "boot5512.bin": a Gaussian count, then weight, mean and variance numbers.
struct Gaussian {
  std::uint16_t weight = 0;
  std::uint16_t mean = 0;
  std::uint16_t variance = 0;
};
struct MixtureRecord {
  std::size_t position = 0;  // from 0, as "boot5511.bin" refers to it
  std::vector<Gaussian> gaussians;
};
struct MixtureFile {
  std::uint16_t total_words = 0;
  std::vector<MixtureRecord> records;
};

// "boot5508.bin" and "boot5509.bin": a count, then vectors of equal length.
struct VectorFile {
  std::uint16_t count = 0;
  std::size_t words_per_vector = 0;
  std::vector<std::vector<std::int16_t>> vectors;
};

// "boot5511.bin" (mixture record positions) and "boot5513.bin" (one variance
// constant per variance vector): a count, then that many values.
using CountedList = std::vector<std::uint16_t>;

// Each decodes a file's bytes in the given byte order.
Decoded<UnitFile> decode_unit_file(std::string_view bytes, Endian order);
Decoded<HmmFile> decode_hmm_file(std::string_view bytes, Endian order);
Decoded<MixtureFile> decode_mixture_file(std::string_view bytes, Endian order);
Decoded<VectorFile> decode_vector_file(std::string_view bytes, Endian order,
                                       const std::string& file_name);
Decoded<CountedList> decode_counted_list(std::string_view bytes, Endian order,
                                         const std::string& file_name);

}  // namespace vrz::proof
