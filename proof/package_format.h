// The layout constants of the package files that the inspector decodes:
// record sizes and marker values (the file names are the package's own, in
// common/package_layout.h). The readers and the test support's
// writers both take them from here, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/byte_cursor.h"
#include "common/package_layout.h"

namespace vrz::proof {

// Network file: eight header words, then one position per state.
inline constexpr std::size_t kNetworkHeaderWords = 8;
// Successor count word: bit 15 marks a state that ends a word.
inline constexpr std::uint16_t kWordEndBit = 0x8000;
inline constexpr std::uint16_t kSuccessorCountMask = 0x7FFF;
// Silence is the word that the word file holds first when silence is on.
inline constexpr std::string_view kSilenceWord = "_SIL";
// Phone of the silence triphone in the triphone file.
inline constexpr std::uint16_t kSilencePhone = 255;

// Command and settings file: low byte first, whatever the network's order.
inline constexpr Endian kCommandFileOrder = Endian::kLittle;
inline constexpr std::uint16_t kCommandSlots = 40;
inline constexpr std::uint16_t kMaxSlotWords = 5;  // also the largest variant group
inline constexpr std::array<std::uint16_t, 7> kCommandHeader = {kCommandSlots, 1, kMaxSlotWords,
                                                                0, 0, 1, 0};
inline constexpr std::size_t kCommandHeaderTraining = 3;  // header word of the training flag
inline constexpr std::size_t kCommandHeaderMagicCount = 6;
inline constexpr std::uint16_t kUnusedEntry = 0xFFFF;
// A magic word or variant that the word file lacks is stored as 0.
inline constexpr std::uint16_t kAbsentEntryWord = 0;
inline constexpr std::size_t kExtensionRecordEntries = 5;  // words 3 to 7 of a record
inline constexpr std::size_t kSettingCount = 9;
// Numbers from here on in a command are extension IDs, below it boot numbers.
inline constexpr std::uint16_t kFirstExtensionId = 256;

// The compile report appended to the boot copy in "boot5500.bin".
inline constexpr std::string_view kReportRule =
    "-----------------------------------------------------";
inline constexpr std::string_view kReportStart =
    "\n\n-----------------------------------------------------\n User specific\n";

}  // namespace vrz::proof
