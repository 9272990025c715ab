// Configurations whose package would not do what the user wrote: each run
// must fail with its status, name the line and the word on the error stream,
// and leave the package of an earlier run exactly as it was. A successful run
// must have flushed its package to the device before it says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "e2e/e2e_support.h"
#include "testutil/paths.h"

namespace vrz::e2e {
namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

const std::string kEveryday = (testutil::source_root() / "examples" / "everyday.cfg").string();

std::map<std::string, std::string> package_bytes(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : directory_files(dir)) files[name] = bytes;
  return files;
}

// The demo pack's word list without the lines equal to word.
std::string word_list_without(const TempDir& dir, const std::string& word) {
  std::ifstream in(demo_pack() / "LRS-41.bin");
  std::ofstream out(dir.file("words-" + word + ".txt"));
  for (std::string line; std::getline(in, line);) {
    if (line != word) out << line << "\n";
  }
  return dir.file("words-" + word + ".txt");
}

TEST(WrongPackage, EveryConfigurationTheDeviceWouldNotHearFailsAndKeepsTheEarlierPackage) {
  struct Case {
    const char* name;
    std::string commands;      // the configuration below its magic word; empty: everyday.cfg
    std::string word_list;     // a word list without this word; empty: the pack's own
    std::vector<std::string> extra_args;
    int status;
    std::string error_line;    // what standard error must hold
  };
  const std::string magic = "__MAGIC WORD:\ncomputer\n";
  const Case cases[] = {
      {"question mark", "__COMMAND1:\nwhat time is it?\n", "", {}, 22,
       "c.cfg:4: error: IT? is neither in the vocabulary"},
      {"other punctuation", "__COMMAND1:\nlight on!\n", "", {}, 22,
       "c.cfg:4: error: ON! is neither in the vocabulary"},
      {"words joined by a tab", "__COMMAND1:\nlight\toff\n", "", {}, 22,
       "c.cfg:4: error: LIGHT\tOFF is neither in the vocabulary"},
      {"words joined by a no-break space", "__COMMAND1:\nlight\xC2\xA0off\n", "", {}, 22,
       "c.cfg:4: error: LIGHT\xC2\xA0OFF is neither in the vocabulary"},
      {"a number in digits", "__COMMAND1:\nset temperature 21 degrees\n", "", {}, 22,
       "c.cfg:4: error: 21 is neither in the vocabulary"},
      {"a repeated command key", "__COMMAND1:\nlight on\n__COMMAND1:\nlight off\n", "", {}, 22,
       "c.cfg:5: error: __COMMAND1: is given again"},
      {"a word list without a command word", "", "KITCHEN", {}, 22,
       "everyday.cfg:11: error: KITCHEN is neither in the vocabulary"},
      {"a word list without the magic word", "", "COMPUTER", {}, 22,
       "everyday.cfg:4: error: the magic word COMPUTER is not in the vocabulary"},
      {"a fuzzy value beyond 7", "", "", {"-z", "99"}, 3, "takes a whole number from 0 to 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(compile(dir, {"-d", demo_pack().string(), "-c", kEveryday, "-s", "SD"}).status, 0);
    const auto earlier = package_bytes(dir.path() / "SD");
    std::string config = kEveryday;
    if (!c.commands.empty()) {
      config = dir.file("c.cfg");
      std::ofstream(config) << magic << c.commands;
    }
    std::vector<std::string> args{"-d", demo_pack().string(), "-c", config, "-s", "SD"};
    if (!c.word_list.empty()) args.insert(args.end(), {"-w", word_list_without(dir, c.word_list)});
    args.insert(args.end(), c.extra_args.begin(), c.extra_args.end());
    const ProgramRun run = compile(dir, args);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.err.find(c.error_line), std::string::npos) << run.err;
    EXPECT_EQ(package_bytes(dir.path() / "SD"), earlier);
  }
}

TEST(WrongPackage, SelfCheckFailureIsErrorTwentyTwoInTheUsualBlock) {
  TempDir dir;
  const std::string config = dir.file("q.cfg");
  std::ofstream(config) << "__MAGIC WORD:\ncomputer\n__COMMAND1:\nwhat time is it?\n";
  const ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-c", config, "-s", "SD"});
  EXPECT_EQ(run.status, 22);
  EXPECT_TRUE(run.out.ends_with(
      "\n  ! Error: __COMMAND1: (line 4) would not be heard as written: the recognizer hears WHAT "
      "TIME IS IT, the command file holds WHAT TIME IS\n EC:22\n\n VoderuRodazeze has is ended "
      "with errors.\n"))
      << run.out;
  EXPECT_FALSE(fs::exists(dir.path() / "SD"));
}

// More than ten errors: the first ten, then where to find the rest.
TEST(WrongPackage, ManyErrorsPointToTheChecker) {
  TempDir dir;
  const std::string config = dir.file("many.cfg");
  std::ofstream out(config);
  out << "__MAGIC WORD:\ncomputer\n";
  for (int n = 1; n <= 12; ++n) out << "__COMMAND" << n << ":\nlight on" << n << "\n";
  out.close();
  const ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-c", config, "-s", "SD", "-z", "2"});
  EXPECT_EQ(run.status, 22);
  const std::string last = "run 'voderurodazeze-inspect lint " + config + " -d " + demo_pack().string() +
                           "/ -z 2' for the whole list\n"
                           "voderurodazeze: the run failed, so nothing was published: SD is as it was before\n";
  EXPECT_TRUE(run.err.ends_with(last)) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 12) << run.err;
}

// Success means the package is on the card: every file is flushed before it
// is moved into place, then the output directory and, since the run made
// it, the directory that holds it. Counted with strace where tracing works.
TEST(WrongPackage, ASuccessfulRunFlushesEveryFileAndTheDirectories) {
  if (std::system("strace -f -qq -e trace=none true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  TempDir dir;
  const ProgramRun run = run_program(
      "/usr/bin/strace", {"-f", "-qq", "-o", dir.file("trace"), "-e", "trace=fsync,fdatasync",
                 // The sanitizer builds' leak checker cannot run under a tracer.
                 "-E", "ASAN_OPTIONS=detect_leaks=0",
                 compiler_program().string(), "-d", demo_pack().string(), "-c", kEveryday, "-s", "SD"},
      dir.path());
  ASSERT_EQ(run.status, 0) << run.out;
  std::ifstream trace(dir.file("trace"));
  std::size_t flushes = 0;
  for (std::string line; std::getline(trace, line);) {
    if (line.find("fsync(") != std::string::npos && line.find("= 0") != std::string::npos) ++flushes;
  }
  const std::size_t files = directory_files(dir.path() / "SD").size();
  EXPECT_EQ(flushes, files + 2);
}

}  // namespace
}  // namespace vrz::e2e
