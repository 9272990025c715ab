// What a newcomer meets when a run goes wrong, program by program: every
// message that once misled, with its exact text and the program's exit
// status. The compiler keeps every byte of its standard output (shown here
// where it is short; the other end-to-end tests hold the rest) and says more
// on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "e2e/e2e_support.h"
#include "testutil/paths.h"

namespace vrz::e2e {
namespace {

namespace fs = std::filesystem;
using testutil::TempDir;

// The torn file is cut to 5 bytes: words 0 and 1 take bytes 0 to 3, and the fifth byte begins word
// 2 at byte 4 without completing it. The dump and sentences cases expect this line on standard
// error, while check prints it on standard output, indented under its own heading.
const std::string kTornNetwork =
    "boot5501.bin: word 2 (byte 4): the file ends inside a 16-bit word (5 bytes)\n";
// Ends standard error in the failing cases that write to SD. The case whose output path is a-file
// spells the line out itself, because the line names the output path.
const std::string kNothingPublished =
    "voderurodazeze: the run failed, so nothing was published: SD is as it was before\n";

// The configurations, the packages and the other inputs of the cases, all in
// one scratch directory that is every run's working directory.
class Inputs {
 public:
  // The steps build on each other: the small inputs, then a real compile, then a damaged copy of
  // its package. The compile is checked with EXPECT because gtest's ASSERT macros return from the
  // function, which a constructor does not allow.
  Inputs() {
    const std::string magic = "__MAGIC WORD:\ncomputer\n__COMMAND1:\n";
    dir_.write("digits.cfg", magic + "volume 20 percent\n");
    dir_.write("comma.cfg", magic + "light, off\n");
    dir_.write("forty-one.cfg", magic + "light on\n__COMMAND41:\nlight off\n");
    dir_.write("a-file", "not a directory\n");
    // Left empty, so that the compiler finds the directory given with -d but no LRS-41.bin in it.
    fs::create_directory(dir_.path() / "nopack");
    const std::string everyday = (testutil::source_root() / "examples" / "everyday.cfg").string();
    EXPECT_EQ(compile(dir_, {"-d", pack(), "-c", everyday, "-s", "package", "-z", "3"}).status, 0);
    // The damage is done to a copy because the listener case needs the package whole: it has to
    // get as far as the acoustic model before it is refused.
    fs::copy(dir_.path() / "package", dir_.path() / "torn");
    // The length must be odd to end inside a 16-bit word; with 4 bytes the file would end cleanly
    // after word 1.
    fs::resize_file(dir_.path() / "torn" / "boot5501.bin", 5);
  }

  const TempDir& dir() const { return dir_; }
  // Uses no member, so the constructor can call it while the inputs are still being made.
  std::string pack() const { return demo_pack().string(); }

 private:
  // Must outlive the runs, since relative names in the cases, such as digits.cfg, SD and torn, are
  // looked up in it.
  TempDir dir_;
};

// One run and what it must give. An unset out leaves standard output unchecked, whereas an empty
// string demands that nothing was printed there; err has no such way out and is compared in each
// case.
struct Case {
  const char* what;
  fs::path program;
  std::vector<std::string> args;
  int status;
  std::string err;                 // standard error, exactly
  std::optional<std::string> out;  // standard output, exactly, where it says something short
};

TEST(NewcomerMessages, EachSaysWhatIsWrongAndWhatToDo) {
  const Inputs inputs;
  const std::string pack = inputs.pack();
  const std::string everyday = (testutil::source_root() / "examples" / "everyday.cfg").string();
  // The usage the inspector prints with every bad command line.
  const std::string inspector_usage = run_program(inspector_program(), {}, inputs.dir().path()).err;
  // The lint case appends this text to its expected message. Checking its start first keeps an
  // empty or unrelated output from slipping into that expectation unnoticed.
  ASSERT_TRUE(inspector_usage.starts_with("Usage:\n")) << inspector_usage;
  // The cases run in this order and share one directory. The runs that must fail with SD as their
  // output come before the one that succeeds in writing it, and they expect the same closing line
  // although no earlier case has made SD.
  const Case cases[] = {
      {"a number in digits names the pack's number key", compiler_program(),
       {"-d", pack, "-c", "digits.cfg", "-s", "SD"}, 22,
       "digits.cfg:4: error: 20 is neither in the vocabulary nor an extension key (the recognizer "
       "cannot hear 20, a number written in digits; write the pack's number key NUMBER in its place, "
       "as in \"VOLUME NUMBER PERCENT\")\n" + kNothingPublished,
       std::nullopt},
      {"punctuation names its mark, the suggestions are quoted", compiler_program(),
       {"-d", pack, "-c", "comma.cfg", "-s", "SD"}, 22,
       "comma.cfg:4: error: LIGHT, is neither in the vocabulary nor an extension key (the recognizer "
       "hears no punctuation; leave out \",\"); did you mean \"LIGHT\", \"LIGHTS\" or \"EIGHT\"?\n" +
           kNothingPublished,
       std::nullopt},
      {"a fuzzy value beyond 7 gives the range", compiler_program(),
       {"-d", pack, "-c", everyday, "-z", "9"}, 3,
       "voderurodazeze: -z (--fuzzy) takes a whole number from 0 to 7: how many variants of each "
       "magic word the recognizer also accepts\n",
       kBanner + "the argument ('9') for option '--fuzzy' is invalid\n EC:3"},
      {"a command key beyond 40 gives the limit", compiler_program(),
       {"-d", pack, "-c", "forty-one.cfg", "-s", "SD"}, 11,
       "forty-one.cfg:5: error: unknown key \"__COMMAND41:\": commands are numbered __COMMAND1: to "
       "__COMMAND40:, so a configuration holds at most 40\n" + kNothingPublished,
       std::nullopt},
      {"an output path that is a file", compiler_program(),
       {"-d", pack, "-c", everyday, "-s", "a-file"}, 1,
       "voderurodazeze: the output path a-file is a file, not a directory (-s names the directory the "
       "package is written into)\n"
       "voderurodazeze: the run failed, so nothing was published: a-file is as it was before\n",
       std::nullopt},
      {"a -d directory without a language pack", compiler_program(),
       {"-d", "nopack", "-c", everyday}, 2,
       "File : \"nopack/LRS-41.bin \" not found\n"
       "voderurodazeze: nopack/ holds no language pack (LRS-41.bin is missing); -d names the "
       "directory of a pack's LRS-NN.bin files\n",
       kBanner + kWarranty},
      {"a run without -z says which fuzzy value it used", compiler_program(),
       {"-d", pack, "-c", everyday, "-s", "SD"}, 0, kDefaultFuzzyNote, std::nullopt},
      {"check: a file that does not decode is a problem of the package", inspector_program(),
       {"check", "torn"}, 1, "", "torn: the package does not hold together\n  files: " + kTornNetwork},
      {"dump agrees", inspector_program(), {"dump", "torn", "--file", "boot5501.bin"}, 1, kTornNetwork,
       std::nullopt},
      {"and so do sentences", inspector_program(), {"sentences", "torn"}, 1, kTornNetwork, ""},
      {"check: a language pack is not a package", inspector_program(), {"check", pack}, 2,
       pack + ": this is a language pack, not a package; compile a configuration with it "
              "(voderurodazeze -d " + pack + " -c CONFIG -s PACKAGE_DIR) and inspect that package\n",
       ""},
      {"lint without -d names -d", inspector_program(), {"lint", "digits.cfg"}, 3,
       "missing language pack: -d PACK_DIR\n" + inspector_usage, ""},
      {"the pack builder's bad command line is 3", pack_builder_program(), {"source-only"}, 3,
       "Usage: voderurodazeze-packbuild SOURCE_DIR PACK_DIR\n"
       "       voderurodazeze-packbuild --help | --version\n", ""},
      {"the listener on a demo-pack package says what to compile", listener_program(),
       {"package", "speech.wav"}, 1,
       "voderurodazeze-listen: package: the package's acoustic model is not one imported from a "
       "trained model (the demo pack's is made up for tests), so the listener cannot hear with it; "
       "compile the configuration with the English pack (the build's target english_pack, or "
       "english-pack/build-english-pack.sh where installed) and listen to that package\n", ""},
  };
  // The checks in the loop are EXPECTs, so a wrong message in one case does not hide the results
  // of the later ones. A program that cannot be started is different: run_program throws, which
  // ends the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = run_program(c.program, c.args, inputs.dir().path());
    // A program ended by a signal has status -1 here, which no case expects. Both outputs are
    // printed on a mismatch, because the reason for a wrong status may stand on either.
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_EQ(run.err, c.err);
    if (c.out) {
      EXPECT_EQ(run.out, *c.out);
    }
  }
}

}  // namespace
}  // namespace vrz::e2e
