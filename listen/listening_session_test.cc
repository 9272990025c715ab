// The listener against a real package: the everyday configuration compiled
// with the English pack hears synthesised speech as its commands; a real
// recording behind a noise gate, with stretches of exact zeros, is heard as
// what it says, and digital silence alone as nothing; a network with one
// successor taken away no longer hears the command behind it. The program's
// statuses and messages are tested in listen_cli_test.cc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <filesystem>
#include <sstream>

#include "e2e/program_run.h"
#include "listen/audio_input.h"
#include "listen/listen_cli.h"
#include "listen/listening_session.h"
#include "listen/testing/spoken_audio.h"
#include "proof/package.h"
#include "proof/testing/test_package.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::listen {
namespace {

namespace fs = std::filesystem;

// Compiles a configuration at -z 0, as the evaluation does.
std::string compile(const testutil::TempDir& dir, const std::string& pack, const std::string& config,
                    const std::string& name) {
  const std::string package = dir.file(name);
  const e2e::ProgramRun run =
      e2e::run_program(e2e::compiler_program(), {"-d", pack, "-c", config, "-s", package, "-z", "0"},
                       dir.path());
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  return package;
}

std::string synthesise(const testutil::TempDir& dir, const std::string& text) {
  std::string name = text;
  for (char& c : name) c = c == ' ' ? '_' : c;
  return testing::spoken_recording(dir.file(name + ".wav"), text);
}

class EverydayPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testutil::TempDir;
    const std::string config = (testutil::source_root() / "tools/english-pack/everyday.cfg").string();
    package_ = new std::string(compile(*dir_, VRZ_ENGLISH_PACK_DIR, config, "SD"));
  }
  static void TearDownTestSuite() {
    delete package_;
    delete dir_;
  }

  // What the listener prints for the files, and its status.
  static std::pair<int, std::string> listen(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::vector<const char*> argv{"voderurodazeze-listen"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, errors;
    const int status = run_listener(static_cast<int>(argv.size()), argv.data(), out, errors);
    if (err != nullptr) *err = errors.str();
    return {status, out.str()};
  }

  static testutil::TempDir* dir_;
  static std::string* package_;
};
testutil::TempDir* EverydayPackage::dir_ = nullptr;
std::string* EverydayPackage::package_ = nullptr;

TEST_F(EverydayPackage, SynthesisedSpeechIsHeardAsWhatItSays) {
  const struct {
    std::string spoken, words, meaning;
  } cases[] = {
      {"computer", "COMPUTER", "magic word"},
      {"lights on", "LIGHTS ON", "command 1"},
      {"kitchen lights off", "KITCHEN LIGHTS OFF", "command 4"},
      {"play music", "PLAY MUSIC", "command 5"},
      {"volume fifty percent", "VOLUME FIFTY PERCENT", "command 8, value 50"},
      {"set heating to twenty one degrees", "SET HEATING TO TWENTY ONE DEGREES", "command 9, value 21"},
      // A number after another word: its first phone beside FOR, not silence.
      {"start a timer for eighty one", "START A TIMER FOR EIGHTY ONE", "command 10, value 81"},
  };
  for (const auto& c : cases) {
    const std::string wav = synthesise(*dir_, c.spoken);
    const auto [status, out] = listen({*package_, wav});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, wav + "\t" + c.words + "\t" + c.meaning + "\n") << c.spoken;
  }
}

// A session opened on a package already read, as the studio holds one after
// its directory is gone, hears the same; a deadline that has passed stops the
// search with nothing heard, and the session still hears afterwards.
TEST_F(EverydayPackage, ASessionOnAPackageReadBeforeStopsAtItsDeadline) {
  auto opened = open_listening_session(std::make_unique<proof::Package>(proof::load_package(*package_)),
                                       SessionOptions{});
  ASSERT_TRUE(std::holds_alternative<ListeningSession>(opened)) << std::get<PackageProblem>(opened).message;
  ListeningSession& session = std::get<ListeningSession>(opened);
  const auto audio = read_audio(synthesise(*dir_, "play music"));
  const std::vector<std::int16_t>& samples = std::get<AudioInput>(audio).samples;

  const Heard late = session.hear(samples, std::chrono::steady_clock::now() - std::chrono::seconds(1));
  EXPECT_TRUE(late.out_of_time);
  EXPECT_TRUE(late.words.empty());
  const Heard heard = session.hear(samples);
  EXPECT_FALSE(heard.out_of_time);
  const nlohmann::ordered_json object = heard_json("music.wav", heard, 1.5, 0.25);
  EXPECT_EQ(object["words"], "PLAY MUSIC");
  EXPECT_EQ(object["meaning"], "command 5");
  EXPECT_EQ(object["command"], 5);
  EXPECT_EQ(object["audio_seconds"], 1.5);
}

// Takes away every successor that leads straight into the word ON from a
// LIGHTS word end or the silence after one: LIGHTS ON can no longer be said,
// LIGHTS OFF still can.
void cut_lights_on(const std::string& package_dir) {
  const proof::Package package = proof::load_package(package_dir);
  const proof::NetworkFile& network = package.network->value();
  const auto position = [&](const std::string& word) {
    return static_cast<std::uint16_t>(
        std::find(package.words->begin(), package.words->end(), word) - package.words->begin());
  };
  const auto word_reached = [&](std::uint16_t state) {
    while (!network.states[state].word && !network.states[state].successors.empty()) {
      state = network.states[state].successors.front();
    }
    return network.states[state].word.value_or(0);
  };
  std::set<std::uint16_t> after_lights;
  std::vector<std::uint16_t> todo;
  for (std::uint16_t s = 0; s < network.states.size(); ++s) {
    if (network.states[s].word == position("LIGHTS")) todo.push_back(s);
  }
  while (!todo.empty()) {
    const std::uint16_t s = todo.back();
    todo.pop_back();
    if (!after_lights.insert(s).second) continue;
    for (std::uint16_t next : network.states[s].successors) {
      if (network.states[next].word == position("_SIL")) todo.push_back(next);
    }
  }
  proof::test_files::TestNetwork cut{network.streams, network.triphones, network.word_count,
                                     network.entry_states, network.final_states, {}};
  for (std::uint16_t s = 0; s < network.states.size(); ++s) {
    const proof::NetworkState& state = network.states[s];
    proof::test_files::TestState copy{state.triphone, {}, state.word};
    for (std::uint16_t next : state.successors) {
      if (!after_lights.count(s) || word_reached(next) != position("ON")) copy.successors.push_back(next);
    }
    cut.states.push_back(copy);
  }
  const std::string bytes = proof::test_files::to_bytes(proof::test_files::encode_network(cut));
  std::ofstream(fs::path(package_dir) / kNetworkFile, std::ios::binary) << bytes;
}

TEST_F(EverydayPackage, ACommandCutFromTheNetworkIsNoLongerHeard) {
  const fs::path broken = dir_->path() / "broken";
  fs::copy(*package_, broken);
  cut_lights_on(broken.string());
  const std::string on = synthesise(*dir_, "lights on");
  const std::string off = synthesise(*dir_, "lights off");
  const auto [status, out] = listen({broken.string(), on, off});
  EXPECT_EQ(status, 0);
  std::istringstream lines(out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first.find("\tcommand 1"), std::string::npos) << first;
  EXPECT_EQ(second, off + "\tLIGHTS OFF\tcommand 2");
}

// A recording of a person as the toolkit's test data holds it (16 kHz,
// 16-bit, no header), put behind a noise gate the way phones and clip
// editors do it: every 10 ms quieter than the gate becomes exact zeros, and
// half a second of zeros stands before and after.
std::vector<std::int16_t> gated_recording(const std::string& raw_path) {
  const std::string bytes = testutil::read_file(raw_path);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  constexpr std::size_t kBlock = 160;
  constexpr double kGate = 300;
  for (std::size_t start = 0; start < samples.size(); start += kBlock) {
    const std::size_t end = std::min(start + kBlock, samples.size());
    double energy = 0;
    for (std::size_t i = start; i < end; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    if (std::sqrt(energy / static_cast<double>(end - start)) < kGate) {
      std::fill(samples.begin() + static_cast<std::ptrdiff_t>(start), samples.begin() + static_cast<std::ptrdiff_t>(end), 0);
    }
  }
  std::vector<std::int16_t> padded(8000, 0);
  padded.insert(padded.end(), samples.begin(), samples.end());
  padded.resize(padded.size() + 8000, 0);
  return padded;
}

TEST(RealRecording, DigitalSilenceIsHeardAsSilence) {
  const testutil::TempDir dir;
  const std::string config = dir.write("robot.cfg",
      "__MAGIC WORD:\njarvis\n__COMMAND1:\ngo forward ten meters\n__COMMAND2:\ngo backward ten meters\n"
      "__COMMAND3:\ngo forward two meters\n__COMMAND4:\nturn left\n__COMMAND5:\nstop\n");
  const std::string package = compile(dir, VRZ_ENGLISH_PACK_DIR, config, "SD");
  auto opened = open_listening_session(package, SessionOptions{});
  ASSERT_TRUE(std::holds_alternative<ListeningSession>(opened));
  ListeningSession& session = std::get<ListeningSession>(opened);

  const std::vector<std::int16_t> gated = gated_recording(VRZ_GO_FORWARD_RECORDING);
  ASSERT_GT(std::count(gated.begin(), gated.end(), 0), static_cast<std::ptrdiff_t>(gated.size() / 2));
  const Heard heard = session.hear(gated);
  EXPECT_EQ(heard.words, (std::vector<std::string>{"GO", "FORWARD", "TEN", "METERS"}));
  EXPECT_EQ(heard.meaning.text, "command 1");

  const Heard silence = session.hear(std::vector<std::int16_t>(32000, 0));
  EXPECT_TRUE(silence.words.empty());
  EXPECT_EQ(silence.meaning.text, "nothing");
}

}  // namespace
}  // namespace vrz::listen
