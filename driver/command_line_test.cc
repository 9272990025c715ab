/*
 * Tests the command line from two sides: the parsed request alone, and whole runs with their exit
 * status, standard output and standard error. The whole runs compare complete texts, so wording,
 * blanks and line ends all count. They cover usage output, parser errors, a missing source path
 * and missing input files. The last group adds files to a temporary directory one at a time, so
 * that each run gets one step further before it stops.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/command_line.h"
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

// Runs the whole driver in this process and returns what it printed. The program name is inserted
// as the first argument, as a shell would pass it.
RunResult run(std::vector<std::string> args) {
  args.insert(args.begin(), "voderurodazeze");
  std::vector<const char*> argv;
  // The pointers refer to the strings in args, so args must not change from here until the run is
  // over.
  for (const std::string& a : args) argv.push_back(a.c_str());
  // Has to exist before the driver starts, or the banner would escape the capture.
  CapturedOutput captured;
  int status = run_voderurodazeze(static_cast<int>(argv.size()), argv.data());
  return {status, captured.out(), captured.err()};
}

// The expected texts are spelled out here instead of being taken from the driver, so an accidental
// change of wording fails the tests.
const std::string kBanner = "\n   +---+ VoderuRodazeze  - v2.004 (Linux Version) +---+  \n";
const std::string kUsage =
    "Usage: voderurodazeze -c Config -w Wordlist [Options]\n"
    "       voderurodazeze -h help info     \n";
const std::string kClosing =
    "\n\n VoderuRodazeze has been sucessfully ended\n"
    " VoderuRodazeze speech command compiler\n"
    " made by the VoderuRodazeze developers\n";
const std::string kWarranty = "\n This program comes with no warranty of any kind.\n";

// Fixes the parser library's layout too: the column of the descriptions and the places where long
// ones wrap.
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

// Usage output is banner, usage lines and closing line, without the warranty text that a real run
// prints after the banner.
TEST(CommandLine, UsageCasesEndWithZero) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // No arguments, or a source without a configuration, lead to the usage lines. The option listing
  // appears only with -h, even when -c and -d would allow a run. --version wins over both -c and
  // -u, and stray words that belong to no option are ignored.
  const Case cases[] = {
      {{}, kBanner + kUsage + kClosing},
      {{"-h", "-c", "x.cfg", "-d", "pack"}, kBanner + kHelpListing + "\n" + kUsage + kClosing},
      {{"-d", "pack"}, kBanner + kUsage + kClosing},
      {{"--version", "-c", "x.cfg", "-d", "pack"}, kBanner + kUsage + kClosing},
      {{"--version", "-u", "options.txt"}, kBanner + kUsage + kClosing},
      {{"-d", "pack", "stray", "words"}, kBanner + kUsage + kClosing},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(r.err, "");
  }
}

// The declared option set under the parser's default style: prefixes of long
// names, values attached or following, grouped switches, and the fuzzy
// value from 0 to 7.
TEST(CommandLine, AcceptedForms) {
  struct Case {
    std::vector<std::string> args;
    std::string source_dir;
    std::string config_path;
    std::int32_t fuzzy;
    std::int32_t user_fuzzy;
    bool optimizer;
    bool state_detection;
  };
  // In the first row no fuzzy value is given, so fuzzy() is 3 while user_fuzzy() is 0. In the last
  // row an explicit 0 makes both 0, and -x becomes the value of -d because no option of that name
  // is declared. The row with -on sets two switches at once, and 007 is read as decimal 7.
  const Case cases[] = {
      {{"--so", "pack", "--conf", "a.cfg"}, "pack/", "a.cfg", 3, 0, true, true},
      {{"--source=pack/", "-ca.cfg", "-z2"}, "pack/", "a.cfg", 2, 2, true, true},
      {{"--fu", "7", "-on"}, "", "", 7, 7, false, false},
      {{"--fuzzy=007", "--disable-s"}, "", "", 7, 7, true, false},
      {{"-z", "0", "-d", "-x"}, "-x/", "", 0, 0, true, true},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"voderurodazeze"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    // Calls the parser directly, so no source directory or configuration file has to exist.
    const RunRequest run = parse_command_line(static_cast<int>(argv.size()), argv.data()).run;
    EXPECT_EQ(run.source_dir, c.source_dir) << c.args[0];
    EXPECT_EQ(run.config_path, c.config_path) << c.args[0];
    EXPECT_EQ(run.fuzzy(), c.fuzzy) << c.args[0];
    EXPECT_EQ(run.user_fuzzy(), c.user_fuzzy) << c.args[0];
    EXPECT_EQ(run.optimizer, c.optimizer) << c.args[0];
    EXPECT_EQ(run.state_detection, c.state_detection) << c.args[0];
    // With no other influence on the run, the stabilizer follows the state detection switch.
    EXPECT_EQ(run.stabilizer(), c.state_detection) << c.args[0];
  }
}

// The parser's message stays as it is on standard output; a refused fuzzy
// value is explained on standard error.
TEST(CommandLine, ParserErrorsEndWithThree) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string fuzzy_note =
      "voderurodazeze: -z (--fuzzy) takes a whole number from 0 to 7: how many variants of each "
      "magic word the recognizer also accepts\n";
  // --dis fits two options and is refused, whereas the longer --disable-s above fits just one. -z
  // followed by -n counts as a missing argument, since -n is a declared option. 4294967296 is one
  // more than 32 unsigned bits can hold, and 4294967295 still fits but lies far beyond 7.
  const Case cases[] = {
      {{"--volume"}, "unrecognised option '--volume'"},
      {{"-z", "abc", "-c", "x"}, "the argument ('abc') for option '--fuzzy' is invalid"},
      {{"-c"}, "the required argument for option '--config' is missing"},
      {{"-c", "a", "-c", "b"}, "option '--config' cannot be specified more than once"},
      {{"--trainer"}, "unrecognised option '--trainer'"},
      {{"--disable-stabilizer"}, "unrecognised option '--disable-stabilizer'"},
      {{"--dis"}, "option '--dis' is ambiguous and matches '--disable-optimizer', and "
                  "'--disable-statedetection'"},
      {{"-z", "-n"}, "the required argument for option '--fuzzy' is missing"},
      {{"-z", "4294967296"}, "the argument ('4294967296') for option '--fuzzy' is invalid"},
      // Beyond 7, and a minus sign that the conversion would wrap around.
      {{"-z", "8"}, "the argument ('8') for option '--fuzzy' is invalid"},
      {{"-z", "99", "-c", "x"}, "the argument ('99') for option '--fuzzy' is invalid"},
      {{"-z", "-1"}, "the argument ('-1') for option '--fuzzy' is invalid"},
      {{"-z", "4294967295"}, "the argument ('4294967295') for option '--fuzzy' is invalid"},
      {{"--help=1"}, "option '--help' does not take any arguments"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 3);
    // The output stops right after the exit code, with no line end and no closing line.
    EXPECT_EQ(r.out, kBanner + c.message + "\n EC:3");
    // The search includes the words "is invalid" because a missing fuzzy argument also names the
    // option, yet gets no note on standard error.
    const bool refused_fuzzy = c.message.find("for option '--fuzzy' is invalid") != std::string::npos;
    EXPECT_EQ(r.err, refused_fuzzy ? fuzzy_note : "") << c.message;
  }
}

// An absent -d and an empty one end alike. The third case shows that -u, though it needs no
// configuration, still needs the source path.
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

// Follows the order in which a run opens its inputs: word list, magic-word table, configuration.
// Each missing file ends the run with status 2, and the message tells which step was reached.
TEST(CommandLine, MissingWordListAndConfigAreReportedOnStandardError) {
  testutil::TempDir dir;
  const std::string source_dir = dir.path().string() + "/";
  // The extra line expected after a missing pack file; a missing configuration does not get it.
  const auto no_pack = [&](const std::string& file) {
    return "voderurodazeze: " + source_dir + " holds no language pack (" + file +
           " is missing); -d names the directory of a pack's LRS-NN.bin files\n";
  };
  RunResult no_list = run({"-c", "x.cfg", "-d", dir.path().string()});
  EXPECT_EQ(no_list.status, 2);
  EXPECT_EQ(no_list.err, "File : \"" + source_dir + "LRS-41.bin \" not found\n" + no_pack("LRS-41.bin"));

  // A source path that already ends in a slash gives the same word-list path.
  RunResult slash = run({"-c", "x.cfg", "-d", dir.path().string() + "/"});
  EXPECT_EQ(slash.err, no_list.err);

  // A word list given with -w gets the run past the first file, so the missing pack now shows at
  // LRS-21.bin.
  dir.write("words.txt", "LICHT\n");
  const std::vector<std::string> args = {"-c", dir.file("missing.cfg"), "-d", dir.path().string(),
                                         "-w", dir.file("words.txt")};
  // The magic-word table is read right after the word list.
  RunResult no_magic = run(args);
  EXPECT_EQ(no_magic.status, 2);
  EXPECT_EQ(no_magic.err, "File : \"" + source_dir + "LRS-21.bin \" not found\n" + no_pack("LRS-21.bin"));

  // An empty table file is enough to let the run go on to the configuration.
  dir.write("LRS-21.bin", "");
  RunResult no_config = run(args);
  EXPECT_EQ(no_config.status, 2);
  EXPECT_EQ(no_config.err, "File : \"" + dir.file("missing.cfg") + " \" not found\n");

  // An empty possible-options path writes no file; the run goes on to the
  // configuration, which the command line did not name.
  RunResult empty_options =
      run({"-d", dir.path().string(), "-w", dir.file("words.txt"), "-u", ""});
  EXPECT_EQ(empty_options.status, 2);
  // Nothing after the warranty reaches standard output; the error for the missing file goes to
  // standard error alone.
  EXPECT_EQ(empty_options.out, kBanner + kWarranty);
  EXPECT_EQ(empty_options.err, "File : \" \" not found\n");
}

}  // namespace
}  // namespace vrz
