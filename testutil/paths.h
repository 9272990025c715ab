// Where the tests find the project's sources (examples, pack sources) and its
// build tree (programs, built packs).
#pragma once

#include <filesystem>

namespace vrz::testutil {

inline std::filesystem::path source_root() { return VRZ_SOURCE_ROOT; }
inline std::filesystem::path binary_root() { return VRZ_BINARY_ROOT; }

}  // namespace vrz::testutil
