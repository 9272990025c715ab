// Mean vectors rebuilt from the pack's compressed form: a class centroid per
// vector plus one quantised correction per component ("cls_centr.bin",
// "ROM2cls.bin", "fxerrcb.bin", "fxenc.bin").
#pragma once

#include <string>

#include "language/model_tables.h"

namespace vrz::language {

// Fills means with 16-bit vectors of the given dimension. False when a file is
// missing or short, or a class or correction number is beyond its table.
bool read_compressed_means(const std::string& model_dir, std::uint32_t dimension,
                           VectorTable& means);

}  // namespace vrz::language
