// The magic-word table: magic_words.txt (one magic word per line, followed by
// its variants, separated by blanks) to the scrambled "LRS-21.bin".
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

void read_magic_words(const std::filesystem::path& source_dir, PackSource& source);
void write_magic_words(const PackSource& source, PackDirectory& pack);

}  // namespace vrz::packbuild
