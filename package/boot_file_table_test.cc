/*
 * Checks that a word file is read into a table of zero-based line positions, that an empty file
 * adds nothing and that a missing one ends the run. The tests put boot5502.bin into a fresh
 * temporary directory, or leave it out, and hand the reader just the directory's path and a table
 * to fill.
 */
#include "package/boot_file_table.h"

#include <gtest/gtest.h>

#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::TempDir;

TEST(BootFileTable, LinesGiveTheirPositions) {
  const struct {
    std::string file;
    BootFileTable expected;
  } cases[] = {
      {"_SIL\nEIN\nAUS\n", {{"_SIL", 0}, {"EIN", 1}, {"AUS", 2}}},
      {"A\nB\nA\n", {{"A", 2}, {"B", 1}}},                    // the later line wins
      {"A\nB", {{"A", 0}, {"B", 1}}},                         // last line without line feed
      {"A\n\nB\n", {{"A", 0}, {"", 1}, {"B", 2}}},            // empty line numbers the empty word
      {"A\r\n", {{"A\r", 0}}},                                // nothing but the line feed is cut
      {"", {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("boot5502.bin", c.file);
    BootFileTable table;
    read_boot_file_table(dir.path().string(), table);
    EXPECT_EQ(table, c.expected) << c.file;
  }
}

TEST(BootFileTable, EmptyFileKeepsTheTableAsItIs) {
  TempDir dir;
  dir.write("boot5502.bin", "");
  // The preset entry would vanish if the reader cleared its table before reading.
  BootFileTable table{{"X", 7}};
  read_boot_file_table(dir.path().string(), table);
  EXPECT_EQ(table, (BootFileTable{{"X", 7}}));
}

TEST(BootFileTable, MissingWordFileIsInternalError118) {
  TempDir dir;
  BootFileTable table;
  // The directory is still empty here, so there is no word file to open.
  auto ended = testutil::run_until_ended([&] { read_boot_file_table(dir.path().string(), table); });
  EXPECT_EQ(ended.status, 118);
  EXPECT_EQ(ended.out, testutil::internal_error_block(118));
}

}  // namespace
}  // namespace vrz
