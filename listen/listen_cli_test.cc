// The listener's statuses and messages: a package it cannot use (another
// model shape, no package at all, a file that does not decode), audio it
// cannot read (the other files are still heard), lists of recordings that
// are no list, and bad command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "e2e/program_run.h"
#include "listen/listen_cli.h"
#include "listen/testing/listener_run.h"
#include "listen/testing/spoken_audio.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

namespace fs = std::filesystem;
using testing::ListenerRun;

ListenerRun listen(const std::vector<std::string>& args) { return testing::run_listener_with(args); }

class ListenerStatuses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testutil::TempDir;
    const auto compile = [&](const std::string& pack, const std::string& config, const std::string& out) {
      const e2e::ProgramRun run = e2e::run_program(
          e2e::compiler_program(), {"-d", pack, "-c", config, "-s", dir_->file(out), "-z", "0"},
          dir_->path());
      ASSERT_EQ(run.status, 0) << run.out << run.err;
    };
    compile(VRZ_ENGLISH_PACK_DIR, (testutil::source_root() / "tools/english-pack/everyday.cfg").string(), "english");
    compile(VRZ_DEMO_PACK_DIR, (testutil::source_root() / "examples/everyday.cfg").string(), "demo");
    testing::spoken_recording(dir_->file("speech.wav"), "good night");
  }
  static void TearDownTestSuite() { delete dir_; }
  static testutil::TempDir* dir_;
};
testutil::TempDir* ListenerStatuses::dir_ = nullptr;

TEST_F(ListenerStatuses, EachKindOfFailureHasItsStatusAndMessage) {
  const std::string english = dir_->file("english"), speech = dir_->file("speech.wav");
  const std::string not_audio = dir_->write("notes.wav", "these are not samples\n");
  fs::copy(english, dir_->path() / "torn");
  fs::resize_file(dir_->path() / "torn" / "boot5512.bin", 7);
  const std::string list = dir_->write("list.tsv", "speech.wav\tgood night\n");
  const std::string no_tab = dir_->write("no-tab.tsv", "speech.wav good night\n");
  const std::string gap = dir_->write("gap.tsv", "missing.wav\tgood night\nspeech.wav\tgood night\n");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;  // a part of the message
  } cases[] = {
      {{dir_->file("demo"), speech}, 1, "compile the configuration with the English pack"},
      {{dir_->file("nowhere"), speech}, 1, "nowhere: not a directory"},
      {{dir_->file("torn"), speech}, 1, "boot5512.bin"},
      {{english, not_audio, speech}, 2, not_audio + ":"},
      {{english, dir_->file("missing.wav")}, 2, "missing.wav:"},
      {{english}, 3, "a package directory and at least one file are needed"},
      {{"--beam", "-1", english, speech}, 3, "the beam must be a positive number"},
      {{"--beam", "wide", english, speech}, 3, "Usage: voderurodazeze-listen"},
      {{"--loud", english, speech}, 3, "unrecognised option '--loud'"},
      {{"--labels", no_tab, english}, 2, no_tab + ":1: has no tab between the file and the words"},
      {{"--labels", dir_->file("nowhere.tsv"), english}, 2, "nowhere.tsv: no such file"},
      {{"--labels", gap, english}, 2, dir_->file("missing.wav") + ": no such file"},
      {{"--long", english, not_audio, speech}, 2, not_audio + ":"},
      {{"--labels", list, english, speech}, 3, "with --labels, give the package directory alone"},
      {{"--labels", list, "--long", english}, 3, "--labels and --long cannot be used together"},
  };
  for (const auto& c : cases) {
    const ListenerRun run = listen(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.front() << " " << c.args.back() << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == 1 || c.status == 3) {
      EXPECT_EQ(run.out, "");
    }
  }
  // An unreadable file does not stop the others; in a list, it is left out
  // of the measures.
  const ListenerRun mixed = listen({english, not_audio, speech});
  EXPECT_EQ(mixed.out, speech + "\tGOOD NIGHT\tcommand 12\n");
  const ListenerRun listed = listen({"--labels", gap, english});
  EXPECT_EQ(listed.out.substr(0, listed.out.find("heard as spoken")),
            speech + "\tGOOD NIGHT\tcommand 12\n\nrecordings heard: 1 (1 more could not be read)\n");
}

// A file name or a spoken word of bytes that are not UTF-8 (a name from an
// older file system, a list in Latin-1) is written into the JSON as U+FFFD
// and ends nothing.
TEST_F(ListenerStatuses, NamesAndWordsThatAreNotUtf8AreWrittenIntoJson) {
  const std::string latin1 = dir_->file("caf\xE9.wav");
  fs::copy_file(dir_->file("speech.wav"), latin1);
  const std::string list = dir_->write("latin1.tsv", "caf\xE9.wav\tgood n\xEEght\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--json", dir_->file("english"), latin1},
        std::vector<std::string>{"--json", "--labels", list, dir_->file("english")},
        std::vector<std::string>{"--json", "--long", dir_->file("english"), latin1}}) {
    const ListenerRun run = listen(args);
    EXPECT_EQ(run.status, 0) << args[1] << "\n" << run.err;
    EXPECT_NE(run.out.find("caf\uFFFD.wav"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace vrz::listen
