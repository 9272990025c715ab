// The pack's extensions: extensions.txt ("KEY FILE" per line) to the
// extension table "LRS-43.bin", and extensions/<KEY>.txt (word part, a line
// "@END", then "WORD VALUE" lines) to the scrambled word file FILE.
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

void read_extensions(const std::filesystem::path& source_dir, PackSource& source);
void write_extensions(const PackSource& source, PackDirectory& pack);

}  // namespace vrz::packbuild
