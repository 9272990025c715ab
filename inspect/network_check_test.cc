// The network check, the sentence listing and the pictures on the everyday
// test package, and the check on packages made wrong on purpose: each fault
// must show as its property's first counter-example.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_syntax.h"
#include "inspect/dot_writer.h"
#include "inspect/network_check.h"
#include "inspect/sentence_list.h"
#include "proof/package.h"
#include "proof/testing/test_package.h"
#include "testutil/temp_dir.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

using proof::test_files::boot_number;
using proof::test_files::everyday_package;
using proof::test_files::TestPackage;

// Lets a test change the everyday package in memory and judge it as loaded from disk, so encoding,
// loading and checking are all covered. Googletest builds a new fixture for each test, and with it
// a new directory, so damaged files do not reach the next test.
class EverydayPackage : public ::testing::Test {
 protected:
  // Calling this again within a test overwrites the files of the earlier call, so a Package must
  // be loaded again to see later changes on disk.
  Package written(const TestPackage& package) {
    proof::test_files::write_test_package(dir_.path(), package);
    return load_package(dir_.path().string());
  }
  CheckResult checked(const TestPackage& package) {
    return check_package(written(package), stabilizer_word_list());
  }
  // The first counter-example of a property, or "" when it holds.
  static std::string example(const CheckResult& result, const std::string& property) {
    // Failures keep the order in which the check recorded them, so the first match is the one that
    // format_check_result would print.
    for (const CheckFailure& failure : result.failures) {
      if (failure.property == property) return failure.example;
    }
    return "";
  }
  // The boot number of a word by its text, so the tests do not depend on where a word stands in
  // the list.
  std::uint16_t b(const TestPackage& package, const char* word) {
    return boot_number(package.words, word);
  }

  testutil::TempDir dir_;
};

TEST_F(EverydayPackage, HoldsTogether) {
  const CheckResult result = checked(everyday_package());
  EXPECT_TRUE(result.holds()) << format_check_result("pkg", result);
  // The number of states is taken from the result because it follows from how the test network is
  // built. The four entry words are COMPUTER and its variants COMPUTING, COMPUTED and COMPUTE.
  EXPECT_EQ(format_check_result("pkg", result),
            "pkg: the package holds together (" + std::to_string(result.states) +
                " states, 4 magic words and variants, 4 commands)\n");
}

TEST_F(EverydayPackage, ACommandWordTheNetworkNeverReachesFailsHeard) {
  TestPackage package = everyday_package();
  package.words.push_back("DIM");
  package.network.word_count = static_cast<std::uint16_t>(package.words.size());
  package.commands.slots.push_back({b(package, "LIGHT"), b(package, "DIM")});
  // DIM was added to the word list and to the network's word count, so the files still agree, but
  // no state ends it. Command 5 is therefore the single thing wrong.
  const CheckResult result = checked(package);
  EXPECT_FALSE(result.holds());
  EXPECT_EQ(example(result, "(a) heard"),
            "command 5 \"LIGHT DIM\" is never heard: the network hears \"LIGHT\" but never DIM after it");
  // No sentence and no state was added to the network, so the other two properties still hold.
  EXPECT_EQ(example(result, "(b) expected"), "");
  EXPECT_EQ(example(result, "(c) dead state"), "");
}

TEST_F(EverydayPackage, AStateWithoutSuccessorIsADeadState) {
  TestPackage package = everyday_package();
  // The first phone of ON (made right after its last phone) leads nowhere now.
  std::size_t first_phone = 0;
  // A last phone at state s puts the first phone at s + 1. If several states end ON, the last of
  // them decides.
  for (std::size_t s = 0; s < package.network.states.size(); ++s) {
    if (package.network.states[s].word == b(package, "ON")) first_phone = s + 1;
  }
  package.network.states[first_phone].successors.clear();
  const CheckResult result = checked(package);
  EXPECT_FALSE(result.holds());
  // Two states are dead: the first phone, which leads nowhere, and the last phone behind it, which
  // is no longer reached. The last phone has the lower number, but the cause is named before its
  // consequence.
  EXPECT_EQ(example(result, "(c) dead state"),
            "state " + std::to_string(first_phone) + " (triphone " +
                std::to_string(package.network.states[first_phone].triphone) +
                ") never leads to a final state (it has no successor) (2 dead states in all)");
  // The same cut shows under a second property, because LIGHT can no longer be followed by ON.
  EXPECT_EQ(example(result, "(a) heard"),
            "command 1 \"LIGHT ON\" is never heard: the network hears \"LIGHT\" but never ON after it");
}

// What holds but may surprise: a variant heard beyond the group, which only
// fuzzy 6 and 7 make, and sentences that two commands share: through an
// extension, or because a command repeats another's words (which only a run
// without the optimizer compiles).
TEST_F(EverydayPackage, ExtraVariantsAtHighFuzzyAndSharedSentencesAreWarnings) {
  TestPackage package = everyday_package();
  package.commands.variant_groups[0].pop_back();  // COMPUTE heard, but not listed
  package.commands.fuzzy = 7;
  package.commands.slots.push_back({boot_number(package.words, "VOLUME"), boot_number(package.words, "TWO")});
  package.commands.slots.push_back(package.commands.slots[0]);
  // The additions are command 5, VOLUME TWO, which command 4 already covers through its extension,
  // and command 6, a copy of command 1.
  const CheckResult result = checked(package);
  EXPECT_TRUE(result.holds());
  // The order follows the search, which goes by length: the single word COMPUTE comes before the
  // two sentences of two words.
  ASSERT_EQ(result.warnings.size(), 3u);
  EXPECT_EQ(result.warnings[0].example,
            "\"COMPUTE\" is heard on its own: fuzzy value 7 adds variants beyond the five of a "
            "variant group");
  EXPECT_EQ(result.warnings[1].example,
            "\"LIGHT ON\" is heard as command 1 and as command 6; the recognizer reports command 1");
  EXPECT_EQ(result.warnings[2].example,
            "\"VOLUME TWO\" is heard as command 4 and as command 5; the recognizer reports command 4");

  package.commands.fuzzy = 3;
  // Nothing but the fuzzy value has changed. 3 is below the limit of 6, so the same word is now a
  // failure instead of a warning.
  EXPECT_EQ(example(checked(package), "(b) expected"),
            "\"COMPUTE\" is heard, but it is neither a magic word nor a command");
}

// A variant the command file holds as 0 is absent, not the silence word.
TEST_F(EverydayPackage, AnAbsentVariantIsNoSilence) {
  TestPackage package = everyday_package();
  package.commands.variant_groups[0].push_back(0);
  // Boot number 0 is also the place of _SIL in the word file, so the variant list must give 0 its
  // own meaning before any word is looked up.
  EXPECT_TRUE(checked(package).holds());
  EXPECT_EQ(entry_word_text(written(package), 0), "(absent)");
}

TEST_F(EverydayPackage, ASentenceNoCommandExpectsIsTheCounterExample) {
  TestPackage package = everyday_package();
  // MUSIC ON is no command, and MUSIC has no state detection.
  const auto& words = package.words;
  std::vector<std::vector<std::string>> extra = {{"MUSIC", "ON"}, {"MUSIC"}};
  package.network = proof::test_files::network_for_sentences(
      words, {{"COMPUTER"}, {"COMPUTING"}, {"COMPUTED"}, {"COMPUTE"}, {"LIGHT", "ON"}, {"LIGHT", "OFF"},
              {"MUSIC", "ON"}, {"MUSIC"}, {"VOLUME", "ZERO"}, {"VOLUME", "ONE"}, {"VOLUME", "TWO"},
              {"VOLUME", "TWENTY"}});
  const CheckResult result = checked(package);
  // MUSIC alone is command 3 and passes. The search meets MUSIC ON among the sentences of two
  // words, where the allowance for single words at high fuzzy values does not apply.
  EXPECT_EQ(example(result, "(b) expected"), "\"MUSIC ON\" is heard, but it is neither a magic word nor a command");
  // The network still has a sentence for each command, so hearing too much does not count as
  // hearing too little.
  EXPECT_EQ(example(result, "(a) heard"), "");
}

TEST_F(EverydayPackage, AnExtensionWordTheNetworkLacksAndAnUnreachableState) {
  TestPackage package = everyday_package();
  package.network = proof::test_files::network_for_sentences(
      package.words, {{"COMPUTER"}, {"COMPUTING"}, {"COMPUTED"}, {"COMPUTE"}, {"LIGHT", "ON"},
                      {"LIGHT", "OFF"}, {"MUSIC"}, {"VOLUME", "ZERO"}, {"VOLUME", "ONE"},
                      {"VOLUME", "TWENTY"}});
  package.network.states.push_back({1, {0}, std::nullopt});
  // The network was built without VOLUME TWO, and the state pushed last leads on to state 0 but is
  // no state's successor.
  const CheckResult result = checked(package);
  // The extension stands for several words, and each has to be heard in its place. ZERO and ONE
  // are there, so the message names the one that is not.
  EXPECT_EQ(example(result, "(a) heard"),
            "command 4 \"VOLUME <extension 256>\" is never heard with TWO in place of <extension 256>");
  // The added state is the last, hence size() - 1. It is the single dead state, so no total
  // follows the message.
  EXPECT_EQ(example(result, "(c) dead state"),
            "state " + std::to_string(package.network.states.size() - 1) +
                " (triphone 1) is never reached from the start record");
}

TEST_F(EverydayPackage, FilesThatDisagreeOrDoNotDecode) {
  TestPackage package = everyday_package();
  package.commands.slots.push_back({99});
  package.commands.magic_words = {b(package, "COMPUTER")};
  Package loaded = written(package);
  // Six bytes are three 16-bit words, which is where the 3 in the expected message comes from. The
  // file is cut after writing, so the package has to be loaded a second time.
  std::filesystem::resize_file(dir_.path() / "boot5503.bin", 6);
  loaded = load_package(dir_.path().string());
  const CheckResult result = check_package(loaded, stabilizer_word_list());
  // Several faults can stand under the files property; this is the first one recorded.
  EXPECT_EQ(example(result, "files"), "boot5501.bin counts 33 triphones, boot5503.bin has 3");

  // 31 bytes hold 15 whole words, numbered 0 to 14, and one byte over. The broken word is
  // therefore word 15, which starts at byte 30.
  std::filesystem::resize_file(dir_.path() / "boot5501.bin", 31);
  const CheckResult unreadable = check_package(load_package(dir_.path().string()), stabilizer_word_list());
  // Without a decoded network there is nothing to search, so the result is marked unreadable and
  // not merely failed.
  EXPECT_FALSE(unreadable.readable);
  EXPECT_EQ(example(unreadable, "files"),
            "boot5501.bin: word 15 (byte 30): the file ends inside a 16-bit word (31 bytes)");
}

TEST_F(EverydayPackage, SentencesAreListedShortestFirstWithTheirMeaning) {
  const Package package = written(everyday_package());
  // A limit of 0 asks for all sentences when their number is finite.
  const SentenceListing all = list_sentences(package, 0);
  EXPECT_EQ(all.count, 23u);
  ASSERT_EQ(all.sentences.size(), 23u);
  const auto text = [](const ListedSentence& s) {
    std::string joined;
    for (const auto& w : s.words) joined += (joined.empty() ? "" : " ") + w;
    return joined + " = " + s.meaning;
  };
  // Sentences of equal length stand in alphabetical order, which fixes the positions used below:
  // COMPUTE, COMPUTED and COMPUTER open the list, and the first sentence of two words is at index
  // 9.
  EXPECT_EQ(text(all.sentences[0]), "COMPUTE = magic word variant");
  EXPECT_EQ(text(all.sentences[1]), "COMPUTED = magic word variant");
  EXPECT_EQ(text(all.sentences[2]), "COMPUTER = magic word");
  // LIGHT alone is heard though it is no command; the listing calls it the start of one, and the
  // check accepts it in the same way.
  EXPECT_EQ(text(all.sentences[4]), "LIGHT = start of command 1");
  EXPECT_EQ(text(all.sentences[5]), "MIRANDOL = stabilizer word");
  EXPECT_EQ(text(all.sentences[6]), "MUSIC = command 3");
  EXPECT_EQ(text(all.sentences[9]), "LIGHT MIRANDOL = start of a command and a stabilizer word");
  EXPECT_EQ(text(all.sentences[11]), "LIGHT ON = command 1");
  EXPECT_EQ(text(all.sentences.back()), "VOLUME TWENTY TWO = command 4");

  // The limit shortens the list but not the count, which still covers all 23.
  const SentenceListing first = list_sentences(package, 3);
  EXPECT_EQ(first.sentences.size(), 3u);
  EXPECT_EQ(first.count, 23u);
  EXPECT_NE(format_sentence_listing(first, 3).find("3 of 23 sentences."), std::string::npos);
}

TEST_F(EverydayPackage, ARepeatingNetworkIsCountedAsInfiniteAndListedByLimit) {
  TestPackage package = everyday_package();
  // MUSIC may follow itself: MUSIC, MUSIC MUSIC, ... (its first phone is
  // made right after its last).
  for (std::size_t s = 0; s < package.network.states.size(); ++s) {
    // A reference, so that the new successor lands in the package and not in a copy. Leading the
    // last phone of MUSIC back to its first closes a loop.
    auto& state = package.network.states[s];
    if (state.word == b(package, "MUSIC")) state.successors.push_back(static_cast<std::uint16_t>(s + 1));
  }
  const Package loaded = written(package);
  const SentenceListing listing = list_sentences(loaded, 30);
  EXPECT_TRUE(listing.infinite);
  // The loop supplies more sentences than the 23 of the plain network, so the limit of 30 is
  // reached in full.
  EXPECT_EQ(listing.sentences.size(), 30u);
  // With no end to the sentences, a limit of 0 cannot mean all of them, and the list stays empty.
  EXPECT_TRUE(list_sentences(loaded, 0).sentences.empty());
  const CheckResult result = check_package(loaded, stabilizer_word_list());
  // The check still ends on this network, because it visits each pair of position and expectation
  // once. One turn of the loop gives the shortest sentence that is not expected.
  EXPECT_EQ(example(result, "(b) expected"), "\"MUSIC MUSIC\" is heard, but it is neither a magic word nor a command");
}

TEST_F(EverydayPackage, PicturesOfTheWordsTheCommandsAndTheStates) {
  const Package package = written(everyday_package());
  const std::optional<std::string> words = write_dot(package, DotView::kWords);
  ASSERT_TRUE(words);
  EXPECT_NE(words->find("label=\"LIGHT\"]"), std::string::npos) << *words;
  // Words that share a place in the graph are stacked in one node. The doubled backslash is a
  // backslash and an n in the output, which Graphviz reads as a line break inside the label.
  EXPECT_NE(words->find("label=\"MIRANDOL\\nOFF\\nON\\nPARLOVERSUM\\nUNTERHALTUNG\"]"), std::string::npos)
      << *words;
  EXPECT_NE(words->find("doublecircle"), std::string::npos);
  const std::optional<std::string> commands = write_dot(package, DotView::kCommands);
  ASSERT_TRUE(commands);
  // A magic word and its variants share one node, each variant marked with a tilde, in the order
  // of the variant group.
  EXPECT_NE(commands->find("label=\"COMPUTER\\n~ COMPUTING\\n~ COMPUTED\\n~ COMPUTE\""), std::string::npos)
      << *commands;
  // An extension is drawn dashed, under its number and not its words.
  EXPECT_NE(commands->find("label=\"<extension 256>\", style=dashed"), std::string::npos);
  EXPECT_TRUE(write_dot(package, DotView::kStates));

  // Rendering needs the dot program. The shell's command -v gives 0 when it is found; otherwise
  // the test is skipped here, after the checks on the text have run.
  if (std::system("command -v dot >/dev/null 2>&1") != 0) GTEST_SKIP() << "Graphviz is not installed";
  const std::string png = dir_.file("words.png");
  // An empty result means success; a value would carry the error.
  EXPECT_EQ(render_png(*words, png), std::nullopt);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the comparison
  // begins at offset 1.
  EXPECT_EQ(testutil::read_file(png).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace vrz::inspect
