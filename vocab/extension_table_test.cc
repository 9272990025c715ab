/*
 * Tests how the extension table is read and what is derived from it: keys, file names, IDs and the
 * options section. Each table is written to a temporary directory and read by a registry of its
 * own. Since the registry loads on first need, some tests call load_extension_table directly and
 * others let a lookup trigger it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "testutil/temp_dir.h"
#include "vocab/extension_registry.h"
#include "testutil/ended_run.h"

namespace vrz {
namespace {

using testutil::run_until_ended;
using testutil::TempDir;
using Files = std::map<std::string, std::string>;

// A pack directory holding only the extension table; source_dir ends in "/".
struct TablePack {
  explicit TablePack(const std::string& table) { dir.write("LRS-43.bin", table); }
  std::string source_dir() const { return dir.path().string() + "/"; }
  TempDir dir;
};

TEST(ExtensionTable, Lines) {
  struct Case {
    std::string table;
    std::vector<std::string> keys;
    Files files;
  };
  // Only blanks separate tokens: a tab stays inside the key, which then also serves as the file
  // name, and a carriage return stays at the end of X.bin. A repeated A keeps its first file, and
  // the last line needs no newline.
  const Case cases[] = {
      {"A X.bin\nB Y.bin\nA Z.bin\n", {"A", "B"}, {{"A", "X.bin"}, {"B", "Y.bin"}}},
      {"NUMBERS\n", {"NUMBERS"}, {{"NUMBERS", "NUMBERS"}}},
      {"A X.bin extra words\n", {"A"}, {{"A", "X.bin"}}},
      {"  A   X.bin  \n", {"A"}, {{"A", "X.bin"}}},
      {"A\tX.bin\n", {"A\tX.bin"}, {{"A\tX.bin", "A\tX.bin"}}},
      {"A X.bin\n\nB Y.bin\n", {"A"}, {{"A", "X.bin"}}},  // an empty line ends the table
      {"A X.bin\r\n", {"A"}, {{"A", "X.bin\r"}}},
      {"A X.bin", {"A"}, {{"A", "X.bin"}}},
  };
  for (const Case& c : cases) {
    TablePack pack(c.table);
    ExtensionRegistry registry(pack.source_dir());
    registry.load_extension_table();
    EXPECT_EQ(registry.keys, c.keys) << c.table;
    EXPECT_EQ(registry.files, c.files) << c.table;
  }
}

TEST(ExtensionTable, MissingOrEmptyTableIsTooOldPack) {
  const std::string too_old =
      testutil::error_block(21, "This Version of quendacompiler needs Lexibank > V2.026");
  // The second table begins with an empty line, which ends it before A is reached, so both tables
  // yield no keys.
  for (const std::string table : {"", "\nA X.bin\n"}) {
    TablePack pack(table);
    ExtensionRegistry registry(pack.source_dir());
    auto run = run_until_ended([&] { registry.extension_id("A"); });
    EXPECT_EQ(run.status, 21);
    EXPECT_EQ(run.out, too_old);
  }
  TempDir empty_dir;
  ExtensionRegistry registry(empty_dir.path().string() + "/");
  auto run = run_until_ended([&] { registry.load_extension_table(); });
  EXPECT_EQ(run.status, 21);
  EXPECT_EQ(run.out, too_old);
  EXPECT_EQ(run.err, "");  // no message names the missing file
}

TEST(ExtensionTable, BlankOnlyLineIsInternalError124) {
  // A line of blanks is not empty, so it does not end the table; it splits into no tokens, and the
  // run ends there.
  TablePack pack("A X.bin\n   \nB Y.bin\n");
  ExtensionRegistry registry(pack.source_dir());
  auto run = run_until_ended([&] { registry.load_extension_table(); });
  EXPECT_EQ(run.status, 124);
  EXPECT_EQ(run.out, testutil::internal_error_block(124));
}

TEST(ExtensionTable, LoadedOnFirstNeedAndOnlyOnce) {
  TablePack pack("A X.bin\nB Y.bin\n");
  ExtensionRegistry registry(pack.source_dir());
  EXPECT_TRUE(registry.keys.empty());
  // extension_key never loads: an empty table hands out no ID.
  auto run = run_until_ended([&] { registry.extension_key(256); });
  EXPECT_EQ(run.status, 115);
  // This lookup loads the table; B is the second key, so 256 + 1.
  EXPECT_EQ(registry.extension_id("B"), 257);
  // With keys filled, the changed file is not read: A keeps 256 and C stays unknown.
  pack.dir.write("LRS-43.bin", "C Z.bin\n");
  EXPECT_EQ(registry.extension_id("A"), 256);
  EXPECT_EQ(registry.extension_id("a"), std::nullopt);
  EXPECT_EQ(registry.extension_id("C"), std::nullopt);
  EXPECT_EQ(registry.extension_key(257), "B");
  // Two keys cover 256 and 257, so 255 and 258 are the nearest IDs outside.
  for (std::int32_t id : {255, 258, -1}) {
    EXPECT_EQ(run_until_ended([&] { registry.extension_key(id); }).status, 115) << id;
  }
}

TEST(ExtensionTable, SectionOfPossibleOptionsFile) {
  TablePack pack("A X.bin\nB Y.bin\n");
  ExtensionRegistry registry(pack.source_dir());
  std::ostringstream out;
  registry.write_extension_section(out);
  EXPECT_EQ(out.str(), "[EXTENSIONS]\nA\nB\n");
}

}  // namespace
}  // namespace vrz
