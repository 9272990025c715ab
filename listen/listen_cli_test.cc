// The listener's statuses and messages: a package it cannot use (another
// model shape, no package at all, a file that does not decode), audio it
// cannot read (the other files are still heard), and bad command lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "listen/listen_cli.h"
#include "listen/testing/spoken_audio.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

namespace fs = std::filesystem;

struct ListenerRun {
  int status;
  std::string out, err;
};

ListenerRun listen(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"voderurodazeze-listen"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = run_listener(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

class ListenerStatuses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testutil::TempDir;
    const std::string compiler = VRZ_COMPILER_PATH;
    const auto compile = [&](const std::string& pack, const std::string& config, const std::string& out) {
      const std::string command = "'" + compiler + "' -d '" + pack + "' -c '" + config + "' -s '" +
                                  dir_->file(out) + "' -z 0 > /dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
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
  };
  for (const auto& c : cases) {
    const ListenerRun run = listen(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.front() << " " << c.args.back() << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.status == 1 || c.status == 3) {
      EXPECT_EQ(run.out, "");
    }
  }
  // An unreadable file does not stop the others.
  const ListenerRun mixed = listen({english, not_audio, speech});
  EXPECT_EQ(mixed.out, speech + "\tGOOD NIGHT\tcommand 12\n");
}

}  // namespace
}  // namespace vrz::listen
