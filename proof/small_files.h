// The package's small network files: the word file "boot5502.bin" (one word a
// line; a word's line number from 0 is its position, the number the network
// and the command file use), the triphone phones "boot5503.bin", the
// conversion switches "boot5516.bin" and the static width "boot5506.bin".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_cursor.h"
#include "proof/decode_result.h"

namespace vrz::proof {

// Lines end at line feeds; a last line without one still counts.
std::vector<std::string> decode_word_file(const std::string& bytes);

// The phone of each triphone in triphone order (255 for silence).
using TriphoneFile = std::vector<std::uint16_t>;

struct SwitchFile {
  std::uint16_t mean_switch = 0;
  std::uint16_t variance_switch = 0;
  std::uint16_t low_byte_first = 0;  // the byte order of the network and model files
};

Decoded<SwitchFile> decode_switch_file(std::string_view bytes, Endian order);
Decoded<std::uint16_t> decode_static_width_file(std::string_view bytes, Endian order);

}  // namespace vrz::proof
