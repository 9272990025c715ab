// The acoustic model part of a pack: model.txt describes a synthetic model,
// generated for the lexicon's phone table and written as the model files.
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

void read_model_part(const std::filesystem::path& source_dir, PackSource& source);
void write_model_part(const PackSource& source, PackDirectory& pack);

}  // namespace vrz::packbuild
