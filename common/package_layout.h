// The package's file names and the language pack's file names, declared once:
// the network compiler writes by them, the output package copies and writes
// by them, and the proof and the inspector read by them, so that no two can
// disagree about what "boot5521.bin" is.
#pragma once

#include <string>
#include <string_view>

namespace vrz {

// Files of a package directory.
inline constexpr std::string_view kReportFile = "boot5500.bin";          // boot copy and report
inline constexpr std::string_view kNetworkFile = "boot5501.bin";         // the state network
inline constexpr std::string_view kWordFile = "boot5502.bin";            // the network's words
inline constexpr std::string_view kTriphoneFile = "boot5503.bin";        // phone of each triphone
inline constexpr std::string_view kStaticWidthFile = "boot5506.bin";
inline constexpr std::string_view kUnitFile = "boot5507.bin";
inline constexpr std::string_view kMeanFile = "boot5508.bin";
inline constexpr std::string_view kVarianceFile = "boot5509.bin";
inline constexpr std::string_view kHmmFile = "boot5510.bin";
inline constexpr std::string_view kMixtureOffsetFile = "boot5511.bin";
inline constexpr std::string_view kMixtureFile = "boot5512.bin";
inline constexpr std::string_view kVarianceConstantFile = "boot5513.bin";
inline constexpr std::string_view kSwitchFile = "boot5516.bin";          // conversion switches
inline constexpr std::string_view kCommandFile = "boot5521.bin";         // commands and settings
inline constexpr std::string_view kScaleFile = "scale.bin";              // byte-vector scales

// The path of a file in a directory given without its trailing "/".
inline std::string package_path(const std::string& dir, std::string_view name) {
  return dir + "/" + std::string(name);
}

}  // namespace vrz
