// A directory is told apart by its files' names, whatever else it holds.
#include "common/directory_kind.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testutil/temp_dir.h"

namespace vrz {
namespace {

TEST(DirectoryKind, TellsAPackFromAPackageFromAnythingElse) {
  testutil::TempDir dir;
  const auto make = [&](const std::string& name, std::initializer_list<const char*> files) {
    std::filesystem::create_directory(dir.path() / name);
    for (const char* file : files) dir.write(name + "/" + file, "x");
    return dir.file(name);
  };
  const struct {
    std::string path;
    DirectoryKind kind;
  } cases[] = {
      {dir.file("nothing"), DirectoryKind::kAbsent},
      {dir.write("file", "x"), DirectoryKind::kNotDirectory},
      {dir.file("file") + "/", DirectoryKind::kNotDirectory},
      {make("empty", {}), DirectoryKind::kOther},
      {make("pack", {"LRS-41.bin", "LRS-21.bin"}), DirectoryKind::kLanguagePack},
      {make("one pack file", {"notes.txt", "LRS-7.bin"}), DirectoryKind::kLanguagePack},
      {make("package", {"boot5501.bin", "boot5502.bin"}), DirectoryKind::kPackage},
      {make("command file only", {"boot5521.bin"}), DirectoryKind::kPackage},
      // A package compiled into the pack's own directory is a package.
      {make("both", {"LRS-41.bin", "boot5501.bin"}), DirectoryKind::kPackage},
      {make("look-alikes", {"LRS-.bin", "LRS-4a.bin", "LRS-41.txt", "lrs-41.bin"}), DirectoryKind::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(directory_kind(c.path), c.kind) << c.path;
  }
}

}  // namespace
}  // namespace vrz
