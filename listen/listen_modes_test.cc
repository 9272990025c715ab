// The listener's two measuring modes on a real package (the everyday
// configuration compiled with the English pack) and synthesised speech: a
// list of labelled recordings is summed up with its miss and its false wake
// counted, and a long recording of a few sentences with pauses between
// them is heard part by part at the times they were said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "listen/audio_input.h"
#include "listen/testing/listener_run.h"
#include "listen/testing/spoken_audio.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

using testing::ListenerRun;

ListenerRun listen(const std::vector<std::string>& args) { return testing::run_listener_with(args); }

std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

double seconds_of(const std::string& wav) { return std::get<AudioInput>(read_audio(wav)).seconds(); }

class ListeningModes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testutil::TempDir;
    const std::string config = (testutil::source_root() / "tools/english-pack/everyday.cfg").string();
    const std::string command = "'" + std::string(VRZ_COMPILER_PATH) + "' -d '" + VRZ_ENGLISH_PACK_DIR +
                                "' -c '" + config + "' -s '" + dir_->file("SD") + "' -z 0 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() { delete dir_; }
  static testutil::TempDir* dir_;
};
testutil::TempDir* ListeningModes::dir_ = nullptr;

// Two labels are wrong on purpose: GOOD NIGHT said where the list has the
// magic word (a miss, and a false command), the magic word said where the
// list has nothing (a false wake).
TEST_F(ListeningModes, LabelledRecordingsCountAMissAndAFalseWake) {
  for (const char* text : {"computer", "lights on", "good night"}) {
    std::string name = text;
    std::replace(name.begin(), name.end(), ' ', '_');
    testing::spoken_recording(dir_->file(name + ".wav"), text);
  }
  const std::string list = dir_->write("said.tsv",
                                       "# file, then what was said\n"
                                       "computer.wav\tcomputer\n"
                                       "lights_on.wav\tLights on\n"
                                       "good_night.wav\tcomputer\n"
                                       "computer.wav\t\n");
  const ListenerRun run = listen({"--labels", list, dir_->file("SD")});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string computer = dir_->file("computer.wav");
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 13u) << run.out;
  const std::vector<std::string> expected = {
      computer + "\tCOMPUTER\tmagic word",
      dir_->file("lights_on.wav") + "\tLIGHTS ON\tcommand 1",
      dir_->file("good_night.wav") + "\tGOOD NIGHT\tcommand 12",
      computer + "\tCOMPUTER\tmagic word",
      "",
      "recordings heard: 4",
      "heard as spoken: 2 of 4 (50.0 %)",
      "magic word missed: 1 of 2 (50.0 %)",
      "false wakes: 1 of 2 (50.0 %) of the recordings without a magic word,",
      // GOOD NIGHT, where the list has the magic word, is a command nobody said.
      "false commands: 1 of 4 (25.0 %)",
      "confusions (spoken -> heard):",
      "  1  (no words) -> COMPUTER",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]) << i;
  }
  EXPECT_EQ(lines.back(), "  1  COMPUTER -> GOOD NIGHT");

  const ListenerRun json = listen({"--json", "--labels", list, dir_->file("SD")});
  const std::vector<std::string> objects = lines_of(json.out);
  ASSERT_EQ(objects.size(), 5u) << json.out;
  EXPECT_EQ(nlohmann::json::parse(objects[2])["spoken"], "COMPUTER");
  const nlohmann::json summary = nlohmann::json::parse(objects.back())["summary"];
  EXPECT_EQ(summary["misses"], 1);
  EXPECT_EQ(summary["false_wakes"], 1);
  const double hours = (seconds_of(computer) + seconds_of(dir_->file("lights_on.wav"))) / 3600;
  EXPECT_NEAR(summary["false_wakes_per_hour"].get<double>(), 1 / hours, 1e-6);
}

TEST_F(ListeningModes, ALongRecordingIsHeardPartByPartAtItsTimes) {
  const std::vector<std::string> texts = {"lights on", "computer", "good night"};
  const std::string wav = dir_->file("long.wav");
  const std::vector<testing::SpokenStretch> said = testing::spoken_sequence(wav, texts, 1.5);
  const ListenerRun run = listen({"--long", dir_->file("SD"), wav});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  const std::string heard[][2] = {
      {"LIGHTS ON", "command 1"}, {"COMPUTER", "magic word"}, {"GOOD NIGHT", "command 12"}};
  for (std::size_t i = 0; i < said.size(); ++i) {
    const std::vector<std::string> fields = fields_of(lines[i]);
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    EXPECT_EQ(fields[0], wav);
    // The part reaches a little beyond the speech on either side.
    EXPECT_NEAR(std::stod(fields[1]), said[i].start - 0.25, 0.15) << lines[i];
    EXPECT_NEAR(std::stod(fields[2]), said[i].end + 0.25, 0.15) << lines[i];
    EXPECT_EQ(fields[3], heard[i][0]);
    EXPECT_EQ(fields[4], heard[i][1]);
  }
  EXPECT_EQ(lines[3], "");
  const double hours = seconds_of(wav) / 3600;
  char closing[200];
  std::snprintf(closing, sizeof closing,
                "parts heard: 3 in %.3f h of audio; wakes (parts heard as a magic word): 1, %.1f per hour",
                hours, 1 / hours);
  EXPECT_EQ(lines[4], closing);

  const ListenerRun json = listen({"--json", "--long", dir_->file("SD"), wav});
  const std::vector<std::string> objects = lines_of(json.out);
  ASSERT_EQ(objects.size(), 4u) << json.out;
  EXPECT_EQ(nlohmann::json::parse(objects[1])["words"], "COMPUTER");
  const nlohmann::json summary = nlohmann::json::parse(objects.back())["summary"];
  EXPECT_EQ(summary["parts"], 3);
  EXPECT_EQ(summary["wakes"], 1);
  EXPECT_NEAR(summary["audio_hours"].get<double>(), hours, 1e-9);
}

}  // namespace
}  // namespace vrz::listen
