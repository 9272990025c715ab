// The notes that name what the user has pointed the compiler at: a missing
// pack file read against the -d directory, and an output path that is a file.
#include "driver/run_notes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testutil/temp_dir.h"

namespace vrz {
namespace {

TEST(RunNotes, AMissingPackFileSaysWhatTheSourceDirectoryIs) {
  testutil::TempDir dir;
  std::filesystem::create_directory(dir.path() / "empty");
  dir.write("pack/LRS-41.bin", "x");
  dir.write("package/boot5501.bin", "x");
  // Source directories as the command line leaves them, ending in "/".
  const std::string empty = dir.file("empty/");
  const std::string pack = dir.file("pack/");
  const std::string package = dir.file("package/");
  const std::string file = dir.write("file", "x") + "/";
  const struct {
    std::string path, source_dir, note;
  } cases[] = {
      {empty + "LRS-41.bin", empty,
       "voderurodazeze: " + empty + " holds no language pack (LRS-41.bin is missing); -d names the "
       "directory of a pack's LRS-NN.bin files\n"},
      {pack + "LRS-21.bin", pack, "voderurodazeze: the language pack in " + pack + " lacks LRS-21.bin\n"},
      {package + "LRS-41.bin", package,
       "voderurodazeze: " + package + " is a compiled package, not a language pack; -d names the pack "
       "that packages are compiled from\n"},
      {dir.file("none/LRS-41.bin"), dir.file("none/"),
       "voderurodazeze: " + dir.file("none/") + " does not exist; -d names the directory of a language pack\n"},
      {file + "LRS-41.bin", file,
       "voderurodazeze: " + file + " is not a directory; -d names the directory of a language pack\n"},
      // The user's own files say nothing about the pack, wherever they are.
      {pack + "home.cfg", pack, ""},
      {dir.file("words.txt"), pack, ""},
      {empty + "LRS-41.bin", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(missing_pack_file_note(c.path, c.source_dir), c.note) << c.path;
  }
}

TEST(RunNotes, OnlyAnOutputPathThatIsAFileIsNamed) {
  testutil::TempDir dir;
  const std::string file = dir.write("SD", "x");
  EXPECT_EQ(output_path_note(file), "voderurodazeze: the output path " + file +
                                        " is a file, not a directory (-s names the directory the "
                                        "package is written into)\n");
  EXPECT_EQ(output_path_note(dir.path().string()), "");
  EXPECT_EQ(output_path_note(dir.file("new")), "");
}

}  // namespace
}  // namespace vrz
