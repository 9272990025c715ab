// The scrambled text form of the pack's word files (the magic-word table and
// the extension word files): line files in which every character is stored
// as a decimal number, shifted by an offset that belongs to the pack format.
// The compiler's readers and the pack builder's writer both use this header,
// so that the offsets cannot drift apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrz {

// Offset of every character of the magic-word table "LRS-21.bin".
inline constexpr std::uint8_t kMagicWordCharOffset = 23;
// Offset of the first line of an extension word file; it grows by one with
// every line (modulo 256).
inline constexpr std::uint8_t kExtensionFirstLineOffset = 5;

// The offset of line number line_number (counted from 0) of an extension word file.
std::uint8_t extension_line_offset(std::size_t line_number);

// The tokens of a line: split at blanks only, runs of blanks count as one
// separator, leading and trailing blanks give no token.
std::vector<std::string> split_at_blanks(const std::string& line);

// The value of a token: an optional sign, then one or more decimal digits,
// within the signed 32-bit range. Anything else gives no value.
std::optional<std::int32_t> parse_pack_token(const std::string& token);

// The character a token value stands for: its low byte plus the offset, modulo 256.
char decode_pack_token(std::int32_t value, std::uint8_t offset);

// The inverse for writers: the value (0..255) that decodes to c.
int encode_pack_char(char c, std::uint8_t offset);

// A whole line of text as tokens separated by one blank; the empty text gives
// the empty line.
std::string encode_pack_line(const std::string& text, std::uint8_t offset);

}  // namespace vrz
