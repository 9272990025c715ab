// The 16-bit words of a binary file, read through the byte cursor in the
// file's byte order, for tests that compare package and pack files word for
// word. A last odd byte is left out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/byte_cursor.h"

namespace vrz::testutil {

std::vector<std::uint16_t> words_of(std::string_view bytes, Endian order = Endian::kLittle);

// The words of a whole file; none when it cannot be read.
std::vector<std::uint16_t> file_words(const std::filesystem::path& file,
                                      Endian order = Endian::kLittle);

}  // namespace vrz::testutil
