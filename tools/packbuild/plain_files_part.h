// Pack files that the builder copies byte for byte: the word list
// (words.txt to "LRS-41.bin"), the compound list (compounds.txt, optional, to
// "LRS-22.bin") and every file of boot/ under its own name.
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

void read_plain_files(const std::filesystem::path& source_dir, PackSource& source);
void write_plain_files(const PackSource& source, PackDirectory& pack);

}  // namespace vrz::packbuild
