// The inspector's command line: dump (text and JSON), check, sentences and
// dot on test packages, with their exit statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "inspect/inspector_cli.h"
#include "proof/testing/test_package.h"
#include "testutil/temp_dir.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

// What one run leaves behind: the exit status and the full text of both streams, kept apart so
// that a test can tell a listing from an error message.
struct InspectorRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the command line inside the test process with string streams in place of the console, so
// status and text can be compared without starting a program.
InspectorRun inspect(std::vector<std::string> args) {
  // The name goes in first because argument 0 is the program's own. It also has to happen before
  // the loop below, which stores pointers into the strings of args: a later insert could move
  // those strings and leave the pointers dangling.
  args.insert(args.begin(), kInspectorName);
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = run_inspector(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

TEST(DumpJson, TheSixtyFiveWordCommandFileGivesBackItsWordsAndSettings) {
  testutil::TempDir dir;
  proof::test_files::TestCommandFile file;
  // Boot numbers count the lines of the word file from 0: _SIL is 0, HALLO 3, HALO 4, HALLOH 5,
  // LICHT 6 and AN 7. The file therefore holds one magic word with two variants and one command of
  // two words.
  file.magic_words = {3};
  file.variant_groups = {{4, 5}};
  file.slots = {{6, 7}};
  const std::vector<std::uint16_t> words = proof::test_files::encode_command_file(file);
  ASSERT_EQ(words.size(), 65u);
  proof::test_files::write_words(dir.path() / "boot5521.bin", words);
  dir.write("boot5502.bin", "_SIL\nA\nB\nHALLO\nHALO\nHALLOH\nLICHT\nAN\n");

  // The directory holds just the two files written above. With --file the dump is limited to one
  // of them, and the run still ends with 0 although no network file is there.
  const InspectorRun run = inspect({"dump", dir.path().string(), "--json", "--file", "boot5521.bin"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  const nlohmann::json& commands = document["files"]["boot5521.bin"];
  EXPECT_EQ(commands["magic words"][0]["word"], "HALLO");
  EXPECT_EQ(commands["magic words"][0]["boot number"], 3);
  EXPECT_EQ(commands["magic words"][0]["variants"][0]["word"], "HALO");
  EXPECT_EQ(commands["magic words"][0]["variants"][1]["word"], "HALLOH");
  // ASSERT and not EXPECT, because reading entry 0 of an empty const JSON array is undefined
  // behaviour; the test has to stop here if the list is empty.
  ASSERT_EQ(commands["commands"].size(), 1u);
  EXPECT_EQ(commands["commands"][0]["command"], 1);
  EXPECT_EQ(commands["commands"][0]["words"], nlohmann::json::array({"LICHT", "AN"}));
  // The test sets neither a fuzzy value nor settings, so this 3 and the list below are the
  // defaults of the test command file.
  EXPECT_EQ(commands["fuzzy"], 3);
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"__ROOMSIZE:", "4"},       {"__NOISE:", "NORMAL"},   {"__CONFIRMTIME:", "FAST"},
      {"__CONFIRMSOUND:", "YES"}, {"__EXECSOUND:", "YES"},   {"__DYNAMIC:", "MINIMAL"},
      {"__SPEAKERQUALITY_COMMANDS:", "VERYLOW"}, {"__SPEAKERQUALITY_ACTIVATION:", "MEDIUM"},
      {"__DISPLAY:", "STANDARD"}};
  // Equal sizes make every index of the loop valid in both lists. The loop also pins the order of
  // the settings, not just their presence.
  ASSERT_EQ(commands["settings"].size(), settings.size());
  for (std::size_t i = 0; i < settings.size(); ++i) {
    EXPECT_EQ(commands["settings"][i]["key"], settings[i].first);
    EXPECT_EQ(commands["settings"][i]["word"], settings[i].second);
  }
  EXPECT_EQ(commands["settings"][0]["code"], -12);
}

TEST(DumpText, ShowsEveryFileAndNamesTheOneThatDoesNotDecode) {
  testutil::TempDir dir;
  proof::test_files::write_test_package(dir.path(), proof::test_files::everyday_package());
  // A full dump of an intact package; the pieces looked for below are exact, indentation included,
  // so a change of layout shows here.
  const InspectorRun good = inspect({"dump", dir.path().string()});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_NE(good.out.find("  boot5501.bin:\n    header:\n      words after word 0:"), std::string::npos);
  EXPECT_NE(good.out.find("- state: 0, triphone: 0, successors: [0], word: 0, text: _SIL\n"),
            std::string::npos);
  // Boot number 12 is VOLUME, while 256 stands for an extension and has no word of its own. The
  // dump shows the readable form and keeps the raw numbers beside it.
  EXPECT_NE(good.out.find("- command: 4, words: [VOLUME <extension 256>], boot numbers: [12 256]\n"),
            std::string::npos);
  // The everyday package comes without boot5500.bin. Its absence is noted in the dump and leaves
  // the exit status at 0.
  EXPECT_NE(good.out.find("boot5500.bin:\n    missing: true\n"), std::string::npos) << good.out;

  std::vector<std::uint16_t> network = proof::test_files::encode_network(proof::test_files::everyday_package().network);
  network[3] = 2;  // two words in the word file, but states end later words
  proof::test_files::write_words(dir.path() / "boot5501.bin", network);
  const InspectorRun bad = inspect({"dump", dir.path().string()});
  // One file that does not decode gives 1, since the package as a whole could still be read.
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("boot5501.bin: word "), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("but the word file has 2 words"), std::string::npos) << bad.err;
  // The error appears twice, on the error stream and in the file's place in the dump. The command
  // file after it is still shown, so one bad file does not cut the dump short.
  EXPECT_NE(bad.out.find("boot5501.bin:\n    error: boot5501.bin: word "), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("boot5521.bin:\n    training: false"), std::string::npos);
}

TEST(Commands, ExitStatusesOfCheckSentencesDotAndBadCommandLines) {
  testutil::TempDir dir;
  proof::test_files::TestPackage package = proof::test_files::everyday_package();
  proof::test_files::write_test_package(dir.path(), package);
  const std::string path = dir.path().string();

  const InspectorRun check = inspect({"check", path});
  EXPECT_EQ(check.status, 0) << check.out;
  // The limit cuts what is printed, not what is counted: two lines appear, and the total still
  // says 23.
  const InspectorRun sentences = inspect({"sentences", path, "--limit", "2"});
  EXPECT_EQ(sentences.status, 0);
  EXPECT_EQ(sentences.out,
            "COMPUTE    magic word variant\nCOMPUTED   magic word variant\n2 of 23 sentences.\n");
  // The same listing as one JSON object, with the count beyond the limit.
  const InspectorRun sentences_json = inspect({"sentences", path, "--limit", "2", "--json"});
  EXPECT_EQ(sentences_json.status, 0);
  const nlohmann::json listing = nlohmann::json::parse(sentences_json.out);
  EXPECT_EQ(listing["count"], 23);
  EXPECT_EQ(listing["infinite"], false);
  EXPECT_EQ(listing["sentences"], nlohmann::json::parse(R"([{"words": "COMPUTE", "meaning": "magic word variant"},
                                                            {"words": "COMPUTED", "meaning": "magic word variant"}])"));
  const InspectorRun dot = inspect({"dot", path, "--commands"});
  EXPECT_EQ(dot.status, 0);
  // Searching backwards from position 0 can match at position 0 alone, so this tests that the
  // output starts with the graph's header.
  EXPECT_EQ(dot.out.rfind("digraph commands {", 0), 0u);

  package.commands.slots.push_back({proof::test_files::boot_number(package.words, "ON")});
  // Writing into the same directory replaces the intact package. ON is heard after LIGHT, but a
  // command of ON alone needs a sentence that starts with it, so the new fifth command fails.
  proof::test_files::write_test_package(dir.path(), package);
  const InspectorRun wrong = inspect({"check", path});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.out, path + ": the package does not hold together\n  (a) heard: command 5 \"ON\" is never "
                              "heard: no sentence of the network starts with ON\n");

  // The same verdict as one JSON object, warnings included.
  const InspectorRun json = inspect({"check", path, "--json"});
  EXPECT_EQ(json.status, 1);
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["verdict"], "does not hold");
  ASSERT_EQ(document["problems"].size(), 1u);
  EXPECT_EQ(document["problems"][0]["severity"], "error");
  EXPECT_EQ(document["problems"][0]["property"], "(a) heard");
  EXPECT_EQ(document["problems"][0]["text"],
            "command 5 \"ON\" is never heard: no sentence of the network starts with ON");
  // The count takes in the command that is not heard: four from the everyday package and the one
  // added above.
  EXPECT_EQ(nlohmann::json::parse(inspect({"check", path, "--json"}).out)["commands"], 5);

  // A directory that does not exist is unreadable input and gives 2. The four lines after it are
  // faults of the command line and give 3: no directory, an unknown option, an unknown subcommand,
  // and a file name that dump does not know.
  EXPECT_EQ(inspect({"check", dir.file("nothing")}).status, 2);
  EXPECT_EQ(inspect({"check"}).status, 3);
  EXPECT_EQ(inspect({"check", path, "--what"}).status, 3);
  EXPECT_EQ(inspect({"frobnicate"}).status, 3);
  EXPECT_EQ(inspect({"dump", path, "--file", "boot9999.bin"}).status, 3);
}

}  // namespace
}  // namespace vrz::inspect

namespace vrz::inspect {
namespace {

// Random damage to the network and the command file: every command either
// reports or completes, whatever the bytes say.
TEST(HostileFiles, RandomlyChangedFilesNeverBreakAnyCommand) {
  testutil::TempDir dir;
  const proof::test_files::TestPackage package = proof::test_files::everyday_package();
  const std::vector<std::uint16_t> network = proof::test_files::encode_network(package.network);
  const std::vector<std::uint16_t> commands = proof::test_files::encode_command_file(package.commands);
  // A fixed seed gives the same damage in every run, so a failing round can be repeated.
  std::uint32_t seed = 12345;
  // A linear congruential generator: the multiplication wraps modulo 2^32, which is well defined
  // for unsigned values. The low 8 bits are dropped because they repeat after few steps. The
  // result lies in 0 to below - 1, so below must not be 0.
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (int round = 0; round < 60; ++round) {
    proof::test_files::write_test_package(dir.path(), package);
    // Each round damages new copies of the intact words, so damage does not pile up from round to
    // round and at most three words per file differ.
    std::vector<std::uint16_t> damaged_network = network, damaged_commands = commands;
    for (int change = 0; change < 3; ++change) {
      // Small values keep most changes decodable, so the walk meets them.
      damaged_network[next(static_cast<std::uint32_t>(damaged_network.size()))] =
          static_cast<std::uint16_t>(next(2) ? next(60) : next(65536));
      damaged_commands[next(static_cast<std::uint32_t>(damaged_commands.size()))] =
          static_cast<std::uint16_t>(next(2) ? next(20) : next(65536));
    }
    proof::test_files::write_words(dir.path() / "boot5501.bin", damaged_network);
    proof::test_files::write_words(dir.path() / "boot5521.bin", damaged_commands);
    const std::string path = dir.path().string();
    // The command line itself is correct here, so 3 would be wrong; 0, 1 and 2 are all acceptable
    // answers to damaged files. A crash or an endless walk would show as a test that does not
    // finish.
    for (const char* command : {"check", "sentences", "dump", "dot"}) {
      const InspectorRun run = inspect({command, path});
      EXPECT_GE(run.status, 0) << command;
      EXPECT_LE(run.status, 2) << command << " round " << round << "\n" << run.err;
    }
  }
}

}  // namespace
}  // namespace vrz::inspect
