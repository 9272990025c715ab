// Runs that cannot write their package, or that are cut short while writing
// it: the package that an earlier run left in the output directory must come
// through whole, and the next run must not trip over what a killed one left.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <regex>

#include "e2e/e2e_support.h"
#include "testutil/paths.h"
#include "tools/packbuild/pack_source.h"

namespace vrz::e2e {
namespace {

namespace fs = std::filesystem;
using testutil::TempDir;
using Package = std::map<std::string, std::string>;

const std::string kEveryday = (testutil::source_root() / "examples" / "everyday.cfg").string();
const std::string kGrammarOutputError = " ! Grammar output error\n";

// The regular files of a package directory with their bytes; the date line
// of the report is masked, so that two runs of one configuration compare
// equal.
Package package_files(const fs::path& dir) {
  static const std::regex date("   compiled  : [^\n]*\n");
  Package files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const std::string bytes = testutil::read_file(entry.path().string());
    files[name] = name == "boot5500.bin" ? std::regex_replace(bytes, date, "   compiled  : DATE\n")
                                         : bytes;
  }
  return files;
}

// Every entry of dir that is not a regular file: what a run may have left
// behind besides its package.
std::vector<std::string> other_entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  return names;
}

std::vector<std::string> run_args(const std::string& output, const std::string& fuzzy) {
  return {"-d", demo_pack().string(), "-c", kEveryday, "-s", output, "-z", fuzzy};
}

// The end of what a run prints when it fails because a package file cannot
// be written: the compiler's own line when one of its files fails (status 1),
// error 10 naming the file otherwise.
void expect_write_failure(const ProgramRun& run, const std::string& output_dir) {
  if (run.status == 1) {
    EXPECT_TRUE(run.out.ends_with(kGrammarOutputError)) << run.out;
    return;
  }
  ASSERT_EQ(run.status, 10) << run.out << run.err;
  static const std::regex error_10(
      "\n  ! Error: File : \"([^\"]*) \" can not be written\n EC:10\n"
      "\n VoderuRodazeze has is ended with errors.\n$");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.out, match, error_10)) << run.out;
  EXPECT_TRUE(match[1].str().starts_with(output_dir + "/")) << match[1];
}

// A directory in which nobody can make a new entry, root included: the file
// system's immutable flag where it can be set, otherwise the write
// permission (which binds every user but root).
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const fs::path& dir) : dir_(dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (!immutable_) {
      fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
  }
  ~ReadOnlyDirectory() {
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (immutable_ && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

  // Tried, not assumed: a new file cannot be made in the directory.
  bool refuses_new_files() const {
    const fs::path probe = dir_ / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
  }

 private:
  fs::path dir_;
  bool immutable_ = false;
};

// An earlier run's package in dir/SD, and what it holds.
Package earlier_package(const TempDir& dir) {
  const ProgramRun run = compile(dir, run_args("SD", "0"));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const Package package = package_files(dir.path() / "SD");
  EXPECT_FALSE(package.empty());
  return package;
}

// The compiler run as the unprivileged user "nobody", whom the write
// permission binds where the immutable flag cannot be set (root ignores it).
ProgramRun compile_as_nobody(const TempDir& dir, const std::vector<std::string>& args) {
  fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  std::vector<std::string> command{"--reuid=65534", "--regid=65534", "--clear-groups",
                                   compiler_program().string()};
  command.insert(command.end(), args.begin(), args.end());
  return run_program("/usr/bin/setpriv", command, dir.path());
}

TEST(OutputFaults, ReadOnlyOutputDirectoryKeepsTheEarlierPackage) {
  TempDir dir;
  const Package before = earlier_package(dir);
  {
    ReadOnlyDirectory read_only(dir.path() / "SD");
    const bool as_nobody = !read_only.refuses_new_files();
    ASSERT_TRUE(!as_nobody || ::geteuid() == 0) << "the permissions bind every user but root";
    const ProgramRun run =
        as_nobody ? compile_as_nobody(dir, run_args("SD", "2")) : compile(dir, run_args("SD", "2"));
    // The compiler is the first to write, and its files go first.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, kBanner + kWarranty + " Language files sucessfully loaded \n" +
                           kGrammarOutputError);
  }
  EXPECT_EQ(package_files(dir.path() / "SD"), before);
  EXPECT_EQ(other_entries(dir.path() / "SD"), std::vector<std::string>{});
}

TEST(OutputFaults, OutputPathThatIsAFileStaysAsItWas) {
  TempDir dir;
  const std::string bytes = "an earlier package, written as one file\n";
  dir.write("SD", bytes);
  const ProgramRun run = compile(dir, run_args("SD", "0"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            kBanner + kWarranty + " Language files sucessfully loaded \n" + kGrammarOutputError);
  EXPECT_EQ(testutil::read_file(dir.file("SD")), bytes);
  EXPECT_EQ(directory_files(dir.path()).size(), 1u);
}

// A card that fills up: every file the program writes is limited to a size
// that doubles from 1 KiB until the run succeeds. Each failed run leaves the
// earlier package whole and nothing else behind. A boot file larger than any
// file of the compiler's makes the copies fail too, not only the compiler.
TEST(OutputFaults, FullCardKeepsTheEarlierPackage) {
  TempDir dir;
  const Package before = earlier_package(dir);
  const std::string pack = demo_variant(dir, "pack", [](packbuild::PackSource& source) {
    source.boot_files["LRS-40.bin"] = std::string(256u << 10, '\x5A');
  });
  std::vector<std::string> args = run_args("SD", "2");
  args[1] = pack;
  std::map<int, int> failures_by_status;
  for (std::uint64_t limit = 1024;; limit *= 2) {
    ASSERT_LE(limit, 64u << 20) << "the run never succeeded";
    RunConditions conditions;
    conditions.file_size_limit = limit;
    const ProgramRun run = run_program(compiler_program(), args, dir.path(), conditions);
    if (run.status == 0) break;
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    expect_write_failure(run, "SD");
    ++failures_by_status[run.status];
    EXPECT_EQ(package_files(dir.path() / "SD"), before);
    EXPECT_EQ(other_entries(dir.path() / "SD"), std::vector<std::string>{});
  }
  // Both writers met the limit: the compiler's and the package's own.
  EXPECT_GT(failures_by_status[1], 0);
  EXPECT_GT(failures_by_status[10], 0);
  const ProgramRun check = run_program(inspector_program(), {"check", "SD"}, dir.path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

// A power cut while the package is written: the directory holds the earlier
// package or the new one, never a mix, and the next run writes the new one.
// A run cut short while it moved its files into place has its move finished
// by the next run into the directory, before anything else, even when that
// run fails itself (here on a full card).
TEST(OutputFaults, KilledRunLeavesOneWholePackage) {
  TempDir dir;
  const ProgramRun reference = compile(dir, run_args("NEW", "2"));
  ASSERT_EQ(reference.status, 0) << reference.out;
  const Package after = package_files(dir.path() / "NEW");

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(compile(dir, run_args("SD", "0")).status, 0);
  const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  const Package before = package_files(dir.path() / "SD");
  ASSERT_NE(before, after);

  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::int64_t> delay(0, run_time.count() * 5 / 4);
  std::map<std::string, int> outcomes;
  for (int round = 0; round < 16; ++round) {
    RunConditions killed;
    killed.kill_after = std::chrono::microseconds(delay(random));
    SCOPED_TRACE("killed after " + std::to_string(killed.kill_after->count()) + " us");
    const ProgramRun cut = run_program(compiler_program(), run_args("SD", "2"), dir.path(), killed);

    RunConditions full_card;
    full_card.file_size_limit = 1024;
    const ProgramRun failed =
        run_program(compiler_program(), run_args("SD", "0"), dir.path(), full_card);
    EXPECT_EQ(failed.status, 1) << failed.out;
    const Package now = package_files(dir.path() / "SD");
    EXPECT_TRUE(now == before || now == after) << "a mix of two packages";
    EXPECT_EQ(other_entries(dir.path() / "SD"), std::vector<std::string>{});
    ++outcomes[std::string(cut.signal == SIGKILL ? "killed" : "ended") +
               (now == after ? ", new package" : ", earlier package")];

    const ProgramRun next = compile(dir, run_args("SD", "2"));
    ASSERT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_EQ(package_files(dir.path() / "SD"), after);
    ASSERT_EQ(compile(dir, run_args("SD", "0")).status, 0);
  }
  EXPECT_GT(outcomes["killed, earlier package"], 0);
}

}  // namespace
}  // namespace vrz::e2e
