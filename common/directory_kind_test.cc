// A directory is told apart by its files' names, whatever else it holds.
#include "common/directory_kind.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testutil/temp_dir.h"

namespace vrz {
namespace {

// One tree serves all the cases. Every file holds the same "x", so only names and places can make
// the difference.
TEST(DirectoryKind, TellsAPackFromAPackageFromAnythingElse) {
  testutil::TempDir dir;
  // No file goes into this directory, so it has to be made by itself.
  std::filesystem::create_directory(dir.path() / "empty");
  // Each look-alike breaks one part of the form: no digits, a letter among the digits, another
  // suffix, a lower-case prefix.
  for (const char* file : {"pack/LRS-41.bin", "pack/LRS-21.bin", "one pack file/notes.txt",
                           "one pack file/LRS-7.bin", "package/boot5501.bin", "package/boot5502.bin",
                           "command file only/boot5521.bin", "both/LRS-41.bin", "both/boot5501.bin",
                           "look-alikes/LRS-.bin", "look-alikes/LRS-4a.bin", "look-alikes/LRS-41.txt",
                           "look-alikes/lrs-41.bin"}) {
    dir.write(file, "x");
  }
  // The second row creates the file that the third names with a "/" added. This works because the
  // elements of a braced list are evaluated in order.
  const struct {
    std::string path;
    DirectoryKind kind;
  } cases[] = {
      {dir.file("nothing"), DirectoryKind::kAbsent},
      {dir.write("file", "x"), DirectoryKind::kNotDirectory},
      {dir.file("file") + "/", DirectoryKind::kNotDirectory},
      {dir.file("empty"), DirectoryKind::kOther},
      {dir.file("pack"), DirectoryKind::kLanguagePack},
      {dir.file("pack") + "/", DirectoryKind::kLanguagePack},
      {dir.file("one pack file"), DirectoryKind::kLanguagePack},
      {dir.file("package"), DirectoryKind::kPackage},
      {dir.file("command file only"), DirectoryKind::kPackage},
      // A package compiled into the pack's own directory is a package.
      {dir.file("both"), DirectoryKind::kPackage},
      {dir.file("look-alikes"), DirectoryKind::kOther},
  };
  for (const auto& c : cases) {
    // The path is printed on a mismatch, as the loop would otherwise not show which case failed.
    EXPECT_EQ(directory_kind(c.path), c.kind) << c.path;
  }
}

}  // namespace
}  // namespace vrz
