// Names of the acoustic model's files in the language pack. The loader and the
// pack builder both take them from here.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/package_layout.h"

namespace vrz::language::model_files {

// The compiler's table of numbered model files, in its order; the loader
// reads positions 0 to 8.
inline constexpr std::array<std::string_view, 11> kNumbered = {
    "LRS-1.bin", "LRS-5.bin", "LRS-6.bin", "LRS-10.bin", "LRS-11.bin", "LRS-3.bin",
    "LRS-7.bin", "LRS-2.bin", "LRS-4.bin", "LRS-8.bin",  "LRS-9.bin"};

inline constexpr std::string_view kHeader = kNumbered[0];
inline constexpr std::string_view kHmmTable = kNumbered[1];
inline constexpr std::string_view kHmmOffsets = kNumbered[2];
inline constexpr std::string_view kMixtureTable = kNumbered[3];
inline constexpr std::string_view kMixtureCount = kNumbered[4];
inline constexpr std::string_view kMeans = kNumbered[5];
inline constexpr std::string_view kVariances = kNumbered[6];
inline constexpr std::string_view kVarianceConstants = kNumbered[7];
inline constexpr std::string_view kSilenceModel = kNumbered[8];

// The compiler copies the scales into the package under the same name.
inline constexpr std::string_view kScale = kScaleFile;
inline constexpr std::string_view kQuestions = "_qs.bin";
inline constexpr std::string_view kQuestionOffsets = "_qstbl.bin";
inline constexpr std::string_view kTree = "_tree.bin";
inline constexpr std::string_view kTreeTable = "_tretbl.bin";
inline constexpr std::string_view kWeights = "fxweight.cb";

// Compressed mean vectors, read when "LRS-3.bin" is missing.
inline constexpr std::string_view kCentroids = "cls_centr.bin";
inline constexpr std::string_view kMeanClasses = "ROM2cls.bin";
inline constexpr std::string_view kCorrections = "fxerrcb.bin";
inline constexpr std::string_view kCorrectionNumbers = "fxenc.bin";
// A correction table of this many entries has 8-bit correction numbers (two
// per 16-bit word); any other size 4-bit ones (four per word).
inline constexpr std::uint32_t kWideCorrectionTable = 256;

// Tree data: a value with the top bit set is a leaf holding a mixture record
// number in its low 15 bits; any other value is a question number.
inline constexpr std::uint16_t kTreeLeafBit = 0x8000;
// Question data: an entry's top bit asks about the right context.
inline constexpr std::uint8_t kQuestionRightContext = 0x80;

// Mixture records whose first value packs the Gaussian count and weight set.
inline constexpr std::uint16_t kPackedCountMask = 0x00FF;
inline constexpr int kPackedSetShift = 8;

}  // namespace vrz::language::model_files
