#include "package/staged_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "package/copy_file.h"
#include "package/output_package.h"
#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

namespace fs = std::filesystem;
using testutil::read_file;
using testutil::TempDir;

// Name to bytes of everything in dir; a directory shows as "<dir>".
std::map<std::string, std::string> contents(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] =
        entry.is_directory() ? "<dir>" : read_file(entry.path().string());
  }
  return files;
}

TEST(StagedOutput, CreatesTheDirectoryWithMode0770) {
  TempDir root;
  const std::string dir = root.file("SD");
  {
    StagedOutput staged(dir);
    EXPECT_TRUE(fs::is_directory(staged.location().write_dir));
    EXPECT_EQ(staged.location().shown_dir, dir);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0770 & ~mask);
    staged.publish();
  }
  EXPECT_TRUE(contents(dir).empty());  // the staging directory went with the object
}

TEST(StagedOutput, FailedRunRemovesTheDirectoryItCreated) {
  TempDir root;
  const std::string dir = root.file("SD");
  { StagedOutput staged(dir); }
  EXPECT_FALSE(fs::exists(dir));
  fs::create_directory(dir);
  { StagedOutput staged(dir); }
  EXPECT_TRUE(fs::is_directory(dir));  // it was there before the run
}

TEST(StagedOutput, PublishMovesEveryFileIntoPlace) {
  TempDir root;
  const std::string dir = root.file("SD");
  root.write("SD/boot5521.bin", "old commands");
  root.write("SD/notes.txt", "the user's own file");
  StagedOutput staged(dir);
  const OutputLocation& out = staged.location();
  copy_file(root.write("src", std::string("\0\1", 2)), out.write_path("boot5521.bin"));
  copy_file(root.file("src"), out.write_path("boot5501.bin"));
  staged.publish();
  EXPECT_EQ(contents(dir), (std::map<std::string, std::string>{
                               {"boot5501.bin", std::string("\0\1", 2)},
                               {"boot5521.bin", std::string("\0\1", 2)},
                               {"notes.txt", "the user's own file"}}));
}

TEST(StagedOutput, FailedRunLeavesTheEarlierPackageIntact) {
  TempDir root;
  const std::string dir = root.file("SD");
  root.write("SD/boot5500.bin", "old report");
  root.write("SD/boot5524.bin", std::string("old\0boot", 8));
  const auto before = contents(dir);
  TempDir pack;
  pack.write("LRS-15.bin", "new 15");
  pack.write("LRS-0.bin", "new 0");  // LRS-16.bin is missing
  auto ended = testutil::run_until_ended([&] {
    StagedOutput staged(dir);
    write_output_package(pack.path().string() + "/", staged.location(), SettingsTable{},
                         {"VoderuRodazeze", "v2.004 (Linux Version)", 0});
    staged.publish();
  });
  EXPECT_EQ(ended.status, 2);
  EXPECT_EQ(contents(dir), before);
}

TEST(StagedOutput, StaleStagingOfAKilledRunIsClearedButALiveOneIsNot) {
  TempDir root;
  const std::string dir = root.file("SD");
  root.write("SD/.vrz-staging-ab12CD/boot5521.bin", "half written");
  StagedOutput first(dir);
  EXPECT_FALSE(fs::exists(root.file("SD/.vrz-staging-ab12CD")));
  StagedOutput second(dir);
  EXPECT_TRUE(fs::is_directory(first.location().write_dir));
  EXPECT_NE(first.location().write_dir, second.location().write_dir);
  copy_file(root.write("src", "new"), second.location().write_path("boot5521.bin"));
  second.publish();
  EXPECT_EQ(read_file(root.file("SD/boot5521.bin")), "new");
}

// A run killed while it moved its files into place had a complete package:
// the next run finishes the move before anything else, so that no mix of the
// two packages stays behind; a live run's move is left alone.
TEST(StagedOutput, InterruptedPublishIsFinishedByTheNextRun) {
  TempDir root;
  const std::string dir = root.file("SD");
  root.write("SD/boot5501.bin", "new network");
  root.write("SD/boot5521.bin", "old commands");
  root.write("SD/boot5524.bin", "old boot");
  root.write("SD/.vrz-publishing-ab12CD/boot5521.bin", "new commands");
  root.write("SD/.vrz-publishing-ab12CD/boot5524.bin", "new boot");
  root.write("SD/.vrz-publishing-zz99ZZ/boot5500.bin", "a live run's report");
  const int live = ::open(root.file("SD/.vrz-publishing-zz99ZZ").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  { StagedOutput next(dir); }
  EXPECT_EQ(contents(dir), (std::map<std::string, std::string>{{"boot5501.bin", "new network"},
                                                                {"boot5521.bin", "new commands"},
                                                                {"boot5524.bin", "new boot"},
                                                                {".vrz-publishing-zz99ZZ", "<dir>"}}));
  ::close(live);
}

// A package file that cannot be moved into place (a directory in its way)
// fails the run before any file of the earlier package is replaced.
TEST(StagedOutput, PublishThatCannotCompleteReplacesNothing) {
  TempDir root;
  const std::string dir = root.file("SD");
  root.write("SD/boot5501.bin", "old network");
  fs::create_directory(root.file("SD/boot5523.bin"));
  const auto before = contents(dir);
  auto ended = testutil::run_until_ended([&] {
    StagedOutput staged(dir);
    copy_file(root.write("src", "new"), staged.location().write_path("boot5501.bin"));
    copy_file(root.file("src"), staged.location().write_path("boot5523.bin"));
    staged.publish();
  });
  EXPECT_EQ(ended.status, 10);
  EXPECT_EQ(ended.out,
            testutil::error_block(10, "File : \"" + dir + "/boot5523.bin \" can not be written"));
  EXPECT_EQ(contents(dir), before);
}

// A directory in the way of a file the front end writes fails that write, at
// the point of the run where a direct write would fail, not at publishing.
TEST(StagedOutput, DirectoryInTheWayFailsTheWriteItself) {
  TempDir root;
  const std::string dir = root.file("SD");
  fs::create_directories(root.file("SD/boot5524.bin"));
  auto ended = testutil::run_until_ended([&] {
    StagedOutput staged(dir);
    const OutputLocation& out = staged.location();
    copy_file(root.write("src", "new"), out.write_path("boot5524.bin"), out.shown_path("boot5524.bin"));
    ADD_FAILURE() << "the copy went through";
  });
  EXPECT_EQ(ended.status, 10);
  EXPECT_EQ(ended.out,
            testutil::error_block(10, "File : \"" + dir + "/boot5524.bin \" can not be written"));
}

// An output path that exists but takes no files is no error of its own: the
// first writer into it fails (the network compiler's write stage, exit 1),
// just as when it writes there directly.
TEST(StagedOutput, OutputPathThatIsAFileIsLeftToTheWriters) {
  TempDir root;
  const std::string path = root.write("SD", "not a directory");
  auto ended = testutil::run_until_ended([&] {
    StagedOutput staged(path);
    std::ofstream probe(staged.location().write_path("boot5502.bin"));
    EXPECT_FALSE(probe.is_open());
    EXPECT_EQ(staged.location().shown_dir, path);
  });
  EXPECT_EQ(ended.status, -1) << ended.out;
  EXPECT_EQ(read_file(path), "not a directory");
}

TEST(StagedOutput, DirectoryThatCannotBeMadeIsError10) {
  TempDir root;
  const std::string dir = root.file("missing/SD");
  auto ended = testutil::run_until_ended([&] { StagedOutput staged(dir); });
  EXPECT_EQ(ended.status, 10);
  EXPECT_EQ(ended.out, testutil::error_block(10, " Couldnot make dir" + dir +
                                                     "/or no access rights, needed for Quenda"));
}

}  // namespace
}  // namespace vrz
