/*
 * Runs the compiler with incomplete, contradictory or unusable arguments and compares its exit
 * status and the texts it prints. Each test works in its own scratch directory, which is also the
 * working directory of its runs, so relative names such as options.txt land there. The tests also
 * look at what a run leaves on disk, since these runs must not begin a package.
 */
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "testutil/paths.h"

namespace vrz::e2e {
namespace {

using testutil::TempDir;

const std::string kUsage =
    "Usage: voderurodazeze -c Config -w Wordlist [Options]\n"
    "       voderurodazeze -h help info     \n";

TEST(CommandLineEndToEnd, UsageCases) {
  TempDir dir;
  const std::string config = (testutil::source_root() / "examples" / "everyday.cfg").string();
  EXPECT_EQ(compile(dir, {}).out, kBanner + kUsage + kClosing);

  // Help wins even when a pack and a configuration are given: nothing is compiled and the warranty
  // line is left out.
  ProgramRun help = compile(dir, {"--help", "-d", demo_pack().string(), "-c", config});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find(kWarranty), std::string::npos);
  EXPECT_NE(help.out.find("Options:\n  -h [ --help ]"), std::string::npos);
  EXPECT_TRUE(help.out.ends_with("\n" + kUsage + kClosing));

  ProgramRun no_config = compile(dir, {"-d", demo_pack().string(), "-z", "2"});
  EXPECT_EQ(no_config.status, 0);
  EXPECT_EQ(no_config.out, kBanner + kUsage + kClosing);
  // Holds for all three runs above, as they share the directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandLineEndToEnd, ParserErrorsAndMissingInputs) {
  TempDir dir;
  // The argument parser fails before the warranty line is printed, so a missing x.cfg never
  // matters.
  ProgramRun bad_fuzzy = compile(dir, {"--fuzzy", "abc", "-c", "x.cfg"});
  EXPECT_EQ(bad_fuzzy.status, 3);
  EXPECT_EQ(bad_fuzzy.out, kBanner + "the argument ('abc') for option '--fuzzy' is invalid\n EC:3");

  ProgramRun no_source = compile(dir, {"-u", "options.txt"});
  EXPECT_EQ(no_source.status, 19);
  EXPECT_TRUE(no_source.out.starts_with(kBanner + kWarranty + "\n  ! Error: Source path"));

  ProgramRun no_config = compile(dir, {"-d", demo_pack().string(), "-c", "missing.cfg"});
  EXPECT_EQ(no_config.status, 2);
  EXPECT_EQ(no_config.err, "File : \"missing.cfg \" not found\n");
  // The message goes to standard error alone, and standard output stops after the warranty without
  // the closing text.
  EXPECT_EQ(no_config.out, kBanner + kWarranty);
}

TEST(CommandLineEndToEnd, PossibleOptionsFileWithoutConfiguration) {
  TempDir dir;
  // The file exists beforehand, so the starts_with check below proves that it is replaced and not
  // appended to.
  dir.write("options.txt", "old content that must go\n");
  ProgramRun run = compile(dir, {"-d", demo_pack().string(), "-u", "options.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kBanner + kWarranty + "\n Generating file for possible Options >options.txt<\n" +
                         kClosing);
  const std::string options = testutil::read_file(dir.file("options.txt"));
  EXPECT_TRUE(options.starts_with("[Version]\nCompiler:VoderuRodazeze\nVersion  :v2.004 (Linux Version)\n"
                                  "[__ROOMSIZE:]\n9\n8\n7\n6\n5\n4\n3\n2\n1\n0\nDEFAULT:4\n"));
  EXPECT_TRUE(options.ends_with("\n[EXTENSIONS]\nNUMBER\n"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "SD"));

  // The parent directory does not exist, so the file cannot be created.
  ProgramRun unopenable = compile(dir, {"-d", demo_pack().string(), "-u", "no/such/dir/o.txt"});
  EXPECT_EQ(unopenable.status, 12);
  EXPECT_EQ(unopenable.err, "File : \"no/such/dir/o.txt \" can not be opened\n");
}

}  // namespace
}  // namespace vrz::e2e
