// The pack builder: reads a readable source directory into a PackSource and
// writes a PackSource as a language pack directory. Tests use it to make
// their packs instead of keeping binary fixtures.
#pragma once

#include <filesystem>

#include "tools/packbuild/pack_build_error.h"
#include "tools/packbuild/pack_directory.h"
#include "tools/packbuild/pack_encoding.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::packbuild {

// Parses the source directory; PackBuildError names the file (and line) of
// anything it cannot use, unknown files included.
PackSource read_pack_source(const std::filesystem::path& source_dir);

// Writes every pack file of source into pack_dir (created when missing),
// then source.raw_files over them.
void write_pack(const PackSource& source, const std::filesystem::path& pack_dir);

}  // namespace vrz::packbuild
