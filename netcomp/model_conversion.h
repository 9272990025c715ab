// Model conversion: quantises 16-bit mean and variance vectors ("mu.bin",
// "var.bin") to bytes, one shift per component, and writes the shifts to
// "scale.bin". Runs only when a normalisation switch asks for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "language/model_header.h"

namespace vrz::netcomp {

// Whether the package's mean and variance vectors are bytes: a model's 16-bit
// vectors of that kind are then quantised on writing, and a model whose
// vectors of that kind are bytes already can be written only so.
struct ByteVectors {
  bool means = false;
  bool variances = false;
};

inline constexpr const char* kDimensionInput = "/dim.bin";
inline constexpr const char* kMeanConversionFile = "/mu.bin";
inline constexpr const char* kVarianceConversionFile = "/var.bin";
inline constexpr const char* kConversionScaleFile = "/scale.bin";

// Quantised vectors: count vectors of 2 × dimension components each.
struct QuantisedVectors {
  std::vector<std::uint16_t> words;   // dimension words a vector
  std::vector<std::uint16_t> shifts;  // one per component
};

// The doublings that bring the largest absolute value into 0x4000..0x7FFF;
// 0 for a largest absolute value of 0 or 32768, which no doubling brings there.
std::uint16_t quantiser_shift(std::int32_t largest_absolute);

// v shifted left by shift and rounded to its high byte, with v's sign.
std::int16_t quantise(std::int16_t value, std::uint16_t shift);

// Quantises count vectors of 2 × dimension components: word i of a vector
// holds component i in its high byte and component i + dimension in its low.
QuantisedVectors quantise_vectors(std::span<const std::int16_t> components, std::size_t count,
                                  std::size_t dimension);

// Reads the dimension from "dim.bin", the scale table, "mu.bin" and
// "var.bin" (little-endian) from input_dir as the byte vectors and the
// model's vector kinds ask, and writes the quantised files and "scale.bin" to
// output_dir in the selected byte order. 0 on success, 1 on failure.
int convert_model(const std::string& input_dir, const std::string& output_dir,
                  const ByteVectors& byte_vectors, const language::ModelHeader& header,
                  bool low_byte_first);

}  // namespace vrz::netcomp
