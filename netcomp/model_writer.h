// The acoustic model writer: the part of the language's acoustic model that
// the compiled triphones use, renumbered densely in the order of first use:
// units "/boot5507.bin", mean vectors "/boot5508.bin", variance vectors
// "/boot5509.bin", HMM shapes "/boot5510.bin", mixture positions
// "/boot5511.bin", mixtures "/boot5512.bin", variance constants
// "/boot5513.bin", the static width "/boot5506.bin" and, for byte vectors,
// the scale table "/scale.bin".
#pragma once

#include "common/package_layout.h"
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "language/model_loader.h"
#include "netcomp/state_network.h"

namespace vrz::netcomp {


// Added to the first static-width components of every 16-bit mean vector
// when the model header asks for it.
inline constexpr std::array<std::int16_t, language::ModelHeader::kMaxStaticWidth> kBuiltInMeanOffset = {
    14951, -2789, -811, 1563, -3013, -1346, 973, -884, 355, -496, 91};

// Byte vectors pack two components a word: the vector must hold exactly two
// static widths (rounded down).
inline constexpr std::int32_t kByteComponentsPerWord = 2;

// Writes the model files for the triphones (entry 0 the silence unit) into
// output_dir. Fills the model's work tables, and adds the built-in mean
// offset to the mean vectors it writes. 0 on success; 1 when a file cannot
// be written, a value does not fit a word, an HMM record disagrees with its
// use or a reference of the model data points outside its table.
int write_model_files(const std::string& output_dir, language::AcousticModel& model,
                      std::span<const Triphone> triphones, bool low_byte_first);

}  // namespace vrz::netcomp
