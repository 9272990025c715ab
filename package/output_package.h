// The last stage of a run: the boot files copied unchanged from the language
// pack into the package, and the compile report appended to "boot5500.bin".
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "config/settings_table.h"
#include "package/output_location.h"

namespace vrz {

// What the report's header says about the run.
struct ReportHeader {
  std::string tool_name;
  std::string version;  // as the banner shows it
  std::int32_t user_fuzzy = 0;
};

using Clock = std::function<std::time_t()>;

// The local time in the fixed form of asctime, "Wed Jun 30 21:49:08 1993\n".
std::string asctime_text(std::time_t time);

// Creates the output directory when needed, makes the eight boot-file copies
// (source_dir ends in "/") and appends the report with the settings and
// recognition lines of settings.
void write_output_package(const std::string& source_dir, const OutputLocation& output,
                          const SettingsTable& settings, const ReportHeader& header,
                          const Clock& clock = [] { return std::time(nullptr); });

}  // namespace vrz
