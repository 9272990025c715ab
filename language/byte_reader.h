// Reading of the language pack's binary files: a whole file held as bytes,
// read little-endian through the byte cursor (common/byte_cursor.h), whose
// failed reads the pack's readers turn into their load results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_cursor.h"

namespace vrz::language {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; nothing when it cannot be opened or read.
std::optional<Bytes> read_file_bytes(const std::string& path);

}  // namespace vrz::language
