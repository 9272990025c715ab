// The layout constants of the package files that the inspector decodes: file
// names, record sizes and marker values. The readers and the test support's
// writers both take them from here, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vrz::proof {

// Files of a package directory.
inline constexpr std::string_view kReportFile = "boot5500.bin";
inline constexpr std::string_view kNetworkFile = "boot5501.bin";
inline constexpr std::string_view kWordFile = "boot5502.bin";
inline constexpr std::string_view kTriphoneFile = "boot5503.bin";
inline constexpr std::string_view kStaticWidthFile = "boot5506.bin";
inline constexpr std::string_view kUnitFile = "boot5507.bin";
inline constexpr std::string_view kMeanFile = "boot5508.bin";
inline constexpr std::string_view kVarianceFile = "boot5509.bin";
inline constexpr std::string_view kHmmFile = "boot5510.bin";
inline constexpr std::string_view kMixtureOffsetFile = "boot5511.bin";
inline constexpr std::string_view kMixtureFile = "boot5512.bin";
inline constexpr std::string_view kVarianceConstantFile = "boot5513.bin";
inline constexpr std::string_view kSwitchFile = "boot5516.bin";
inline constexpr std::string_view kCommandFile = "boot5521.bin";
inline constexpr std::string_view kScaleFile = "scale.bin";

// Network file: eight header words, then one position per state.
inline constexpr std::size_t kNetworkHeaderWords = 8;
// Successor count word: bit 15 marks a state that ends a word.
inline constexpr std::uint16_t kWordEndBit = 0x8000;
inline constexpr std::uint16_t kSuccessorCountMask = 0x7FFF;
// Silence is the word that the word file holds first when silence is on.
inline constexpr std::string_view kSilenceWord = "_SIL";
// Phone of the silence triphone in the triphone file.
inline constexpr std::uint16_t kSilencePhone = 255;

// Command and settings file.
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
