// The listener's two measuring modes on real packages (configurations
// compiled with the English pack): a list of labelled recordings of
// synthesised speech is summed up with its miss and its false wake counted;
// a long recording of a few synthesised sentences, with pauses of a quiet
// room or of exact zeros between them, and a real person's recording said
// three times in a row, are heard part by part at the times they were said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include "e2e/program_run.h"
#include "listen/audio_input.h"
#include "listen/testing/listener_run.h"
#include "listen/testing/spoken_audio.h"
#include "listen/testing/test_audio.h"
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

// The package of a configuration compiled with the English pack into the
// folder package.
void compile(const std::string& config, const std::string& package) {
  const e2e::ProgramRun run =
      e2e::run_program(e2e::compiler_program(), {"-d", VRZ_ENGLISH_PACK_DIR, "-c", config, "-s", package, "-z", "0"},
                       std::filesystem::path(package).parent_path());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
}

// The everyday configuration in SD; a robot's, whose first command a real
// recording of the toolkit's test data says, in ROBOT.
class ListeningModes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testutil::TempDir;
    compile((testutil::source_root() / "tools/english-pack/everyday.cfg").string(), dir_->file("SD"));
    compile(dir_->write("robot.cfg", "__MAGIC WORD:\njarvis\n__COMMAND1:\ngo forward ten meters\n"
                                     "__COMMAND2:\ngo backward ten meters\n__COMMAND3:\nturn left\n"),
            dir_->file("ROBOT"));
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

// Two commands and the magic word with pauses between them, the pauses
// either a quiet room's noise or exact zeros: each is a part of its own, at
// the time it was said, heard as it was said.
TEST_F(ListeningModes, ALongRecordingIsHeardPartByPartAtItsTimes) {
  const std::vector<std::string> texts = {"lights on", "computer", "good night"};
  const std::string heard[][2] = {
      {"LIGHTS ON", "command 1"}, {"COMPUTER", "magic word"}, {"GOOD NIGHT", "command 12"}};
  for (const auto& [pauses, name] : {std::pair{testing::Pauses::kQuietRoom, "quiet-room"},
                                     std::pair{testing::Pauses::kDigitalSilence, "digital-silence"}}) {
    SCOPED_TRACE(name);
    const std::string wav = dir_->file(std::string(name) + ".wav");
    const std::vector<testing::SpokenStretch> said = testing::spoken_sequence(wav, texts, 1.5, pauses);
    const ListenerRun run = listen({"--long", dir_->file("SD"), wav});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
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
    EXPECT_NEAR(nlohmann::json::parse(objects[1])["start"].get<double>(), std::stod(fields_of(lines[1])[1]),
                0.005);
    const nlohmann::json summary = nlohmann::json::parse(objects.back())["summary"];
    EXPECT_EQ(summary["parts"], 3);
    EXPECT_EQ(summary["wakes"], 1);
    EXPECT_NEAR(summary["audio_hours"].get<double>(), hours, 1e-9);
  }
}

// A person saying GO FORWARD TEN METERS, as the toolkit's test data holds
// it (16 kHz, 16-bit, no header), three times in a row: the room's own
// quiet at the ends of each copy is the pause, and each copy is a part of
// its own, at the same place in its copy.
TEST_F(ListeningModes, ARealRecordingSaidThreeTimesGivesAPartForEach) {
  const std::string bytes = testutil::read_file(VRZ_GO_FORWARD_RECORDING);
  std::vector<std::int16_t> once(bytes.size() / 2);
  std::memcpy(once.data(), bytes.data(), once.size() * 2);
  std::vector<std::int16_t> thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
  const std::string wav = dir_->file("go-forward-thrice.wav");
  testing::write_audio(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kListenSampleRate, 1, thrice);

  const ListenerRun run = listen({"--long", dir_->file("ROBOT"), wav});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  const double copy_seconds = static_cast<double>(once.size()) / kListenSampleRate;
  const std::vector<std::string> first = fields_of(lines[0]);
  ASSERT_EQ(first.size(), 5u) << lines[0];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::vector<std::string> fields = fields_of(lines[i]);
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    EXPECT_NEAR(std::stod(fields[1]), std::stod(first[1]) + static_cast<double>(i) * copy_seconds, 0.05)
        << lines[i];
    EXPECT_NEAR(std::stod(fields[2]), std::stod(first[2]) + static_cast<double>(i) * copy_seconds, 0.05)
        << lines[i];
    EXPECT_EQ(fields[3], "GO FORWARD TEN METERS");
    EXPECT_EQ(fields[4], "command 1");
  }
  // The speech lies inside its copy, with the padding in the copy's quiet.
  EXPECT_GT(std::stod(first[1]), 0.0);
  EXPECT_LT(std::stod(first[2]), copy_seconds);
}

}  // namespace
}  // namespace vrz::listen
