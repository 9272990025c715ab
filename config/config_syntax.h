// The configuration file's fixed vocabulary: the section markers, how many
// command keys there are and how many words a command may hold, and the
// stabilizer words that the grammar puts beside the magic words. The compiler,
// the configuration checker and the package proof all take them from here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vrz {

inline constexpr std::string_view kMagicMarker = "__MAGIC WORD:";
inline constexpr std::string_view kCommandMarker = "__COMMAND";
inline constexpr std::size_t kCommandKeys = 40;
inline constexpr std::size_t kMaxCommandWords = 5;
// The most magic-word variants the recognizer may accept beside each magic word.
inline constexpr unsigned kLargestFuzzy = 7;
// The variants of one magic word that the command file can list for the
// device: up to this fuzzy value every variant the recognizer hears fits.
inline constexpr std::size_t kVariantGroupSize = 5;
// The variants the recognizer accepts when the command line names no number.
inline constexpr unsigned kDefaultFuzzy = 3;
inline constexpr std::array<std::string_view, 3> kStabilizerWords = {"MIRANDOL", "PARLOVERSUM",
                                                                     "UNTERHALTUNG"};

// "__COMMAND7:" for number 7.
inline std::string command_key(std::size_t number) {
  return std::string(kCommandMarker) + std::to_string(number) + ":";
}

inline std::vector<std::string> stabilizer_word_list() {
  return {kStabilizerWords.begin(), kStabilizerWords.end()};
}

}  // namespace vrz
