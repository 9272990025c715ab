/*
 * Checks the file copy, the date text and the whole package stage on real files in temporary
 * directories. Pack builds a complete language pack, and report_lines supplies the settings whose
 * printed form the expected report spells out. Calls that must fail run inside run_until_ended,
 * whose exit status and output are then compared with the expected error block.
 */
#include "package/output_package.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "package/copy_file.h"
#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::error_block;
using testutil::read_file;
using testutil::run_until_ended;
using testutil::TempDir;

// A separate copy of the 53 dashes: changing the rule in the report code alone makes the report
// tests fail.
const std::string kRule(53, '-');

// A language pack whose boot files each hold their own name and a few bytes
// no text reader would keep.
struct Pack {
  TempDir dir;
  Pack() {
    for (const char* name : {"LRS-15.bin", "LRS-0.bin", "LRS-16.bin", "LRS-17.bin", "LRS-18.bin",
                             "LRS-19.bin", "LRS-20.bin", "LRS-40.bin"}) {
      // The explicit length 5 keeps the bytes after the leading NUL, which would otherwise end the
      // string at once. The name in front makes each file different, so two swapped copies are
      // noticed.
      dir.write(name, std::string(name) + std::string("\0\r\n\xff\x1a", 5));
    }
  }
  std::string source_dir() const { return dir.path().string() + "/"; }
  std::string content(const std::string& name) const { return read_file(dir.file(name)); }
};

// The lines carry no indent here; the two leading spaces in the expected report are added when
// they are printed.
SettingsTable report_lines() {
  SettingsTable settings;
  settings.user_settings_lines = {"__ROOMSIZE:                   4",
                                  "__DISPLAY:                    STANDARD"};
  settings.recognition_lines = {"MagicWord:  COMPUTER", "Command1:LICHT AN"};
  return settings;
}

TEST(CopyFile, ExactBytesWhateverTheyAre) {
  TempDir dir;
  // Covers an empty file, control bytes with a NUL in front, and 200000 bytes, which is more than
  // a small buffer holds.
  for (const std::string& bytes : {std::string(), std::string("\0\xff\r\n\x1a", 5),
                                   std::string(200000, '\x80')}) {
    copy_file(dir.write("source", bytes), dir.file("target"));
    EXPECT_EQ(read_file(dir.file("target")), bytes);
    // Comparing bytes alone may not tell an empty target from one that was never created.
    EXPECT_TRUE(std::filesystem::exists(dir.file("target")));
  }
}

TEST(CopyFile, MissingSourceIsError2WithItsLineFeed) {
  TempDir dir;
  auto ended = run_until_ended([&] { copy_file(dir.file("LRS-16.bin"), dir.file("t")); });
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(ended.out, error_block(2, "File : \"" + dir.file("LRS-16.bin") + " \" not found\n"));
  // A missing source must be noticed before the target is created, or an empty boot file would
  // stay behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("t")));
}

TEST(CopyFile, UnwritableTargetIsError10NamingTheShownPath) {
  TempDir dir;
  std::string source = dir.write("source", "bytes");
  std::filesystem::create_directory(dir.file("a_directory"));
  // One target cannot be created, the other takes no bytes (a full card).
  for (const std::string& target : {dir.file("a_directory"), std::string("/dev/full")}) {
    auto ended = run_until_ended([&] { copy_file(source, target, "SD/boot5524.bin"); });
    EXPECT_EQ(ended.status, 10) << target;
    EXPECT_EQ(ended.out, error_block(10, "File : \"SD/boot5524.bin \" can not be written"))
        << target;
  }
}

TEST(AscTime, SameTextAsTheStandardFunction) {
  // Both sides convert to local time, so the test holds in any time zone.
  for (std::time_t t : {std::time_t{0}, std::time_t{741476948}, std::time_t{1700000000},
                        std::time(nullptr)}) {
    EXPECT_EQ(asctime_text(t), std::asctime(std::localtime(&t))) << t;
  }
  // The day pattern accepts a leading space, as in "Jun  5", and the seconds pattern allows a leap
  // second, 60.
  EXPECT_TRUE(std::regex_match(asctime_text(std::time(nullptr)),
                               std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] "
                                          "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n")));
}

TEST(OutputPackage, CopiesEveryBootFileAndAppendsTheReport) {
  Pack pack;
  TempDir out;
  const std::time_t compiled = 741476948;
  // SD does not exist yet, so this call also has to create it. The fixed clock makes the compiled
  // line predictable.
  write_output_package(pack.source_dir(), OutputLocation::direct(out.file("SD")), report_lines(),
                       {"VoderuRodazeze", "v2.004 (Linux Version)", 2}, [&] { return compiled; });

  // LRS-0.bin is left out because its copy has the report behind it; the comparison below covers
  // it.
  const std::pair<const char*, const char*> copies[] = {
      {"LRS-15.bin", "boot5524.bin"}, {"LRS-16.bin", "boot5517.bin"},
      {"LRS-17.bin", "boot5518.bin"}, {"LRS-18.bin", "boot5519.bin"},
      {"LRS-19.bin", "boot5520.bin"}, {"LRS-20.bin", "boot5505.bin"},
      {"LRS-40.bin", "boot5523.bin"}};
  for (const auto& [source, target] : copies) {
    EXPECT_EQ(read_file(out.file("SD/") + target), pack.content(source)) << target;
  }
  // The whole file is compared, so boot bytes, order and blank lines all count. asctime_text ends
  // in a line feed and the report adds another, which leaves an empty line before "fuzzy".
  EXPECT_EQ(read_file(out.file("SD/boot5500.bin")),
            pack.content("LRS-0.bin") + "\n\n" + kRule + "\n" +
                " User specific\n"
                "   Tool      : VoderuRodazeze\n"
                "   Version   : v2.004 (Linux Version)\n"
                "   compiled  : " + asctime_text(compiled) + "\n" +
                "   fuzzy     : 2\n" +
                kRule + "\n\n\n" +
                kRule + "\n" +
                " User Settings \n"
                "  __ROOMSIZE:                   4\n"
                "  __DISPLAY:                    STANDARD\n" +
                kRule + "\n\n\n" +
                kRule + "\n" +
                " Speech Recognition \n"
                "  MagicWord:  COMPUTER\n"
                "  Command1:LICHT AN\n" +
                kRule + "\n");
}

TEST(OutputPackage, EmptyListsStillGiveBothSectionsAndARealDateLine) {
  Pack pack;
  TempDir out;
  // No clock is passed, so the default one reads the real time and the date can only be matched by
  // its form.
  write_output_package(pack.source_dir(), OutputLocation::direct(out.path().string()),
                       SettingsTable{}, {"VoderuRodazeze", "v2.004 (Linux Version)", 0});
  // Cuts off the copied boot bytes, 14 for LRS-0.bin (9 of name and 5 more), leaving the report
  // text.
  const std::string report =
      read_file(out.file("boot5500.bin")).substr(pack.content("LRS-0.bin").size());
  EXPECT_TRUE(std::regex_search(
      report, std::regex("\n   compiled  : [A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] "
                         "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n\n   fuzzy     : 0\n")));
  // With no lines to print, each heading is followed directly by the closing rule.
  EXPECT_NE(report.find(kRule + "\n User Settings \n" + kRule + "\n\n\n" + kRule +
                        "\n Speech Recognition \n" + kRule + "\n"),
            std::string::npos);
}

TEST(OutputPackage, MissingBootFileStopsAfterTheCopiesBeforeIt) {
  Pack pack;
  std::filesystem::remove(pack.dir.file("LRS-16.bin"));
  TempDir out;
  // Output goes straight into the directory, without staging, so the files finished before the
  // failure can be inspected.
  auto ended = run_until_ended([&] {
    write_output_package(pack.source_dir(), OutputLocation::direct(out.path().string()),
                         report_lines(), {"VoderuRodazeze", "v2.004 (Linux Version)", 0});
  });
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(ended.out,
            error_block(2, "File : \"" + pack.source_dir() + "LRS-16.bin \" not found\n"));
  EXPECT_EQ(read_file(out.file("boot5524.bin")), pack.content("LRS-15.bin"));
  // LRS-16.bin is the third entry, the first one copied after the report, so the report must
  // already be complete down to its last section.
  EXPECT_NE(read_file(out.file("boot5500.bin")).find(" Speech Recognition "), std::string::npos);
  for (const char* later : {"boot5517.bin", "boot5518.bin", "boot5519.bin", "boot5520.bin",
                            "boot5505.bin", "boot5523.bin"}) {
    EXPECT_FALSE(std::filesystem::exists(out.file(later))) << later;
  }
}

TEST(OutputPackage, OutputDirectoryWhoseParentIsMissingIsError10) {
  Pack pack;
  TempDir out;
  const std::string dir = out.file("missing/SD");
  auto ended = run_until_ended([&] {
    // The two directories differ on purpose: mkdir fails on the long path, since it makes only the
    // leaf, while the message must show "SD/".
    write_output_package(pack.source_dir(), {dir, "SD"}, report_lines(),
                         {"VoderuRodazeze", "v2.004 (Linux Version)", 0});
  });
  EXPECT_EQ(ended.status, 10);
  EXPECT_EQ(ended.out,
            error_block(10, " Couldnot make dirSD/or no access rights, needed for Quenda"));
}

}  // namespace
}  // namespace vrz
