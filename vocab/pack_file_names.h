// Names of the language-pack files that the vocabulary readers and the pack
// builder both know, looked up in the pack's directory.
#pragma once

namespace vrz {

inline constexpr const char* kWordListFile = "LRS-41.bin";
inline constexpr const char* kCompoundListFile = "LRS-22.bin";
inline constexpr const char* kMagicWordTableFile = "LRS-21.bin";
inline constexpr const char* kExtensionTableFile = "LRS-43.bin";
// Ends the word part of an extension word file.
inline constexpr const char* kExtensionEndMarker = "@END";

}  // namespace vrz
