#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/run_sequence.h"
#include "testutil/capture.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::CapturedOutput;

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run(std::vector<std::string> args) {
  args.insert(args.begin(), "voderurodazeze");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CapturedOutput captured;
  int status = run_voderurodazeze(static_cast<int>(argv.size()), argv.data());
  return {status, captured.out(), captured.err()};
}

const std::string kBanner = "\n   +---+ VoderuRodazeze  - v2.004 (Linux Version) +---+  \n";
const std::string kUsage =
    "Usage: voderurodazeze -c Config -w Wordlist [Options]\n"
    "       voderurodazeze -h help info     \n";
const std::string kClosing =
    "\n\n VoderuRodazeze has been sucessfully ended\n"
    " VoderuRodazeze speech command compiler\n"
    " made by the VoderuRodazeze developers\n";
const std::string kWarranty = "\n This program comes with no warranty of any kind.\n";

const std::string kHelpListing =
    "Options:\n"
    "  -h [ --help ]                    produce help message\n"
    "  -d [ --source ] arg              'arg'= path to LRS-NN.bin files\n"
    "  -c [ --config ] arg              'arg'= name (and path) to config file\n"
    "  -z [ --fuzzy ] arg               abnormal spoken magic word, 'arg' as \n"
    "                                   graduate (0 for fuzzy, 7 for no fuzzy)\n"
    "  -m [ --male ] arg                'arg' valid command for entering training \n"
    "                                   mode (male)\n"
    "  -f [ --female ] arg              'arg' valid command for entering training \n"
    "                                   mode (female)\n"
    "  -s [ --sdcard ] arg              'arg' path to directory or SD Card\n"
    "  -g [ --grammar ] arg             'arg'= name (and path) to grammar output\n"
    "  -u [ --showcustomize ] arg       'arg'= name (and path) to file which shows \n"
    "                                   possible options\n"
    "  -o [ --disable-optimizer ]       disables the optimizer (not recommended)\n"
    "  -n [ --disable-statedetection ]  disables the end state recognition \n"
    "                                   stabilization algorithm (not recommended)\n"
    "  -w [ --wordlist ] arg            'arg'= name (and path) to word list, default\n"
    "                                   LRS-41.bin of the source path\n"
    "  -v [ --version ]                 show version\n";

TEST(CommandLine, UsageCasesEndWithZero) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{}, kBanner + kUsage + kClosing},
      {{"-h", "-c", "x.cfg", "-d", "pack"}, kBanner + kHelpListing + "\n" + kUsage + kClosing},
      {{"-d", "pack"}, kBanner + kUsage + kClosing},
      {{"--version", "-c", "x.cfg", "-d", "pack"}, kBanner + kUsage + kClosing},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
  }
}

TEST(CommandLine, ParserErrorsEndWithThree) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--volume"}, "unrecognised option '--volume'"},
      {{"-z", "abc", "-c", "x"}, "the argument ('abc') for option '--fuzzy' is invalid"},
      {{"-c"}, "the required argument for option '--config' is missing"},
      {{"-c", "a", "-c", "b"}, "option '--config' cannot be specified more than once"},
      {{"--trainer"}, "unrecognised option '--trainer'"},
      {{"--disable-stabilizer"}, "unrecognised option '--disable-stabilizer'"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, kBanner + c.message + "\n EC:3");
  }
}

TEST(CommandLine, MissingOrEmptySourceIsErrorNineteenAfterWarranty) {
  const std::string expected =
      kBanner + kWarranty +
      "\n  ! Error: Source path (option -d) is missing, but is mandatory for this operation\n"
      " EC:19\n\n VoderuRodazeze has is ended with errors.\n";
  for (const auto& args : {std::vector<std::string>{"-c", "x.cfg"},
                           std::vector<std::string>{"-c", "x.cfg", "-d", ""},
                           std::vector<std::string>{"-u", "options.txt"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 19);
    EXPECT_EQ(r.out, expected);
  }
}

TEST(CommandLine, MissingWordListAndConfigAreReportedOnStandardError) {
  testutil::TempDir dir;
  RunResult no_list = run({"-c", "x.cfg", "-d", dir.path().string()});
  EXPECT_EQ(no_list.status, 2);
  EXPECT_EQ(no_list.err, "File : \"" + dir.path().string() + "/LRS-41.bin \" not found\n");

  // A source path that already ends in a slash gives the same word-list path.
  RunResult slash = run({"-c", "x.cfg", "-d", dir.path().string() + "/"});
  EXPECT_EQ(slash.err, no_list.err);

  dir.write("words.txt", "LICHT\n");
  const std::vector<std::string> args = {"-c", dir.file("missing.cfg"), "-d", dir.path().string(),
                                         "-w", dir.file("words.txt")};
  // The magic-word table is read right after the word list.
  RunResult no_magic = run(args);
  EXPECT_EQ(no_magic.status, 2);
  EXPECT_EQ(no_magic.err, "File : \"" + dir.path().string() + "/LRS-21.bin \" not found\n");

  dir.write("LRS-21.bin", "");
  RunResult no_config = run(args);
  EXPECT_EQ(no_config.status, 2);
  EXPECT_EQ(no_config.err, "File : \"" + dir.file("missing.cfg") + " \" not found\n");
}

}  // namespace
}  // namespace vrz
