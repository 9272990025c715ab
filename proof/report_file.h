// The compile report in "boot5500.bin": the copy of the pack's boot file,
// followed by the report the compiler appended (tool, version, date, fuzzy,
// the settings in use and the recognition lines).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "proof/decode_result.h"

namespace vrz::proof {

struct ReportFile {
  std::size_t boot_bytes = 0;  // the boot file copy before the report
  std::string tool;
  std::string version;
  std::string compiled;  // the date line as written
  std::string fuzzy;
  std::vector<std::string> user_settings;  // "__ROOMSIZE:" padded, then the word
  std::vector<std::string> recognition;    // "MagicWord:  ...", "Command1:..."
};

// Finds the report after the boot file copy and reads its sections.
Decoded<ReportFile> decode_report_file(const std::string& bytes);

}  // namespace vrz::proof
