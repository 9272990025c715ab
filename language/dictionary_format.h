// Byte layout of the pronunciation dictionary "LRS-12.bin" and of its edit
// scripts. The dictionary reader and the pack builder's encoder both use these
// constants, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrz::language::dictionary_format {

// Ends every entry but the last; byte 0 of the dictionary bytes is one too.
inline constexpr std::uint8_t kSeparator = 0xFF;
// Position of the first entry in the dictionary bytes.
inline constexpr std::size_t kFirstEntryStart = 1;

// Key bytes spelled out lie in 1..kMaxKeyByte. A first key byte with the top
// bit set is -k as a signed byte: the first k bytes of the previous key.
inline constexpr std::uint8_t kMaxKeyByte = 0x7F;
inline constexpr std::uint8_t kTopBit = 0x80;
// -1 would be the separator, so a shared key prefix is 2 to 128 bytes long.
inline constexpr int kMinSharedKeyPrefix = 2;
inline constexpr int kMaxSharedKeyPrefix = 128;

// Script header: kScriptHeaderBase + m, m script bytes following. m = 127
// would be the separator.
inline constexpr std::uint8_t kScriptHeaderBase = 0x80;
inline constexpr int kMaxScriptHeaderCount = 126;
// A first script byte below this is the length of the previous entry's
// script prefix that this script repeats.
inline constexpr std::uint8_t kSharedScriptLimit = 0x40;

// Edit operations: the low six bits of the first byte are the target position.
inline constexpr std::uint8_t kTargetMask = 0x3F;
inline constexpr int kMaxTarget = 63;
inline constexpr std::uint8_t kReplaceFirst = 0x40;  // 0x40..0x7F, 2 bytes
inline constexpr std::uint8_t kInsertFirst = 0x80;   // 0x80..0xBF, 2 bytes
inline constexpr std::uint8_t kInsertLast = 0xBF;
// Anything else but the separator deletes (1 byte).

}  // namespace vrz::language::dictionary_format
