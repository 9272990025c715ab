/*
 * Writes the last part of a package: boot files copied from the language pack, and a text report
 * added to one of them. write_output_package makes the directory, copies the first two table
 * entries, appends the report to the second, then copies the rest and closes the report. The
 * report is opened in append mode, so its boot file must be copied first for the text to follow
 * the boot bytes.
 */
#include "package/output_package.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <utility>

#include "common/package_layout.h"
#include "config/settings_encoding.h"
#include "package/copy_file.h"
#include "package/output_directory.h"

namespace vrz {
namespace {

// Pack file and its name in the package, in the order the copies are made;
// the report goes into the second one.
const std::array<std::pair<const char*, const char*>, 8> kBootCopies = {{
    {"LRS-15.bin", "boot5524.bin"},
    {"LRS-0.bin", kReportFile.data()},
    {"LRS-16.bin", "boot5517.bin"},
    {"LRS-17.bin", "boot5518.bin"},
    {"LRS-18.bin", "boot5519.bin"},
    {"LRS-19.bin", "boot5520.bin"},
    {"LRS-20.bin", "boot5505.bin"},
    {"LRS-40.bin", "boot5523.bin"},
}};
// Entries 0 and 1 of kBootCopies. The kReportFile row must stay below this index, or the report
// would be written before its boot file is there.
constexpr std::size_t kCopiesBeforeReport = 2;
const std::string kRule(53, '-');

void copy_boot_files(const std::string& source_dir, const OutputLocation& output,
                     std::size_t first, std::size_t end) {
  // The range is half-open: the two calls pass 0 to 2 and 2 to 8. A copy that fails throws, so no
  // later entry is copied.
  for (std::size_t i = first; i < end; ++i) {
    const auto& [source, target] = kBootCopies[i];
    copy_file(source_dir + source, output.write_path(target), output.shown_path(target));
  }
}

// Lines end without a flush of their own: the report is flushed once, when
// it is complete.
void write_report(std::ofstream& report, const SettingsTable& settings, const ReportHeader& header,
                  const std::string& compiled) {
  report << "\n\n" << kRule << "\n";
  report << " User specific\n";
  report << "   Tool      : " << header.tool_name << "\n";
  report << "   Version   : " << header.version << "\n";
  report << "   compiled  : " << compiled << "\n";
  report << "   fuzzy     : " << header.user_fuzzy << "\n";
  report << kRule << "\n\n\n";

  report << kRule << "\n";
  report << " User Settings \n";
  print_user_settings(report, settings);
  report << kRule << "\n\n\n";

  report << kRule << "\n";
  report << " Speech Recognition \n";
  print_recognition_lines(report, settings);
  report << kRule << "\n";
  report.flush();
}

}  // namespace

std::string asctime_text(std::time_t time) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // A time that cannot be converted gives the zeroed fields, printed as "Sun Jan  0 00:00:00
  // 1900".
  if (localtime_r(&time, &local) == nullptr) local = std::tm{};
  std::array<char, 64> text{};
  // %3d supplies the space before the day: 30 gives "Jun 30" and 5 gives "Jun  5". The long long
  // year keeps 1900 + tm_year from overflowing int.
  std::snprintf(text.data(), text.size(), "%.3s %.3s%3d %.2d:%.2d:%.2d %lld\n",
                kDays[static_cast<std::size_t>(local.tm_wday) % 7],
                kMonths[static_cast<std::size_t>(local.tm_mon) % 12], local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, 1900LL + local.tm_year);
  return text.data();
}

void write_output_package(const std::string& source_dir, const OutputLocation& output,
                          const SettingsTable& settings, const ReportHeader& header,
                          const Clock& clock) {
  make_output_directory(output.write_dir + "/", output.shown_dir + "/");
  copy_boot_files(source_dir, output, 0, kCopiesBeforeReport);
  const std::string compiled = asctime_text(clock());

  // An unopened report loses the header; the settings section then ends the
  // run with internal error 121.
  std::ofstream report(output.write_path(std::string(kReportFile)), std::ios::app);
  write_report(report, settings, header, compiled);
  copy_boot_files(source_dir, output, kCopiesBeforeReport, kBootCopies.size());
  // The stream remembers a failed flush in write_report, so error 10 for it comes only here, after
  // the six later copies.
  close_target(report, output.shown_path(std::string(kReportFile)));
}

}  // namespace vrz
