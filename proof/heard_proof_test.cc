// The compiler's self-check on the everyday test package: a package that
// holds what its configuration says passes, and each way a command or magic
// word can go missing between the configuration, the command file and the
// network is caught with a message that names the key and its line and says
// what the package holds instead.
#include <gtest/gtest.h>

#include <functional>

#include "proof/self_check.h"
#include "proof/testing/test_package.h"
#include "testutil/temp_dir.h"

namespace vrz::proof {
namespace {

using test_files::boot_number;
using test_files::everyday_package;
using test_files::TestPackage;

// An item without an ID is a plain word; with an ID, the text is the key of an extension.
WrittenItem word(const std::string& text) { return {text, std::nullopt}; }
WrittenItem extension(const std::string& key, std::uint16_t id) { return {key, id}; }

// The configuration the everyday package was compiled from.
SelfCheckInput everyday_configuration() {
  // The slots count from 0 while the keys count from 1, and the number after the slot is the line
  // that messages quote. The last 0 of a command says that its key is not repeated. This must
  // agree with everyday_package(), or the unchanged first case fails.
  SelfCheckInput input;
  input.stabilizer_words = {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"};
  input.magic_words = {{"COMPUTER", 2, {"COMPUTING", "COMPUTED", "COMPUTE"}}};
  input.commands = {{"__COMMAND1:", 0, 4, {word("LIGHT"), word("ON")}, 0},
                    {"__COMMAND2:", 1, 6, {word("LIGHT"), word("OFF")}, 0},
                    {"__COMMAND3:", 2, 8, {word("MUSIC")}, 0},
                    {"__COMMAND4:", 3, 10, {word("VOLUME"), extension("NUMBER", 256)}, 0}};
  return input;
}

using Kind = SelfCheckFailure::Kind;

// A case edits the package, the configuration or both, and the two are then compared. The kind
// matters only when a failure is expected, so passing cases leave it at its default.
struct Case {
  const char* name;
  std::function<void(TestPackage&, SelfCheckInput&)> change;
  const char* failure;  // "" when the package must pass
  Kind kind = Kind::kNotAsWritten;
};

// The first case passes with nothing changed, which shows that the failures in the others come
// from their edits.
TEST(SelfCheck, FindsEveryWayACommandOrMagicWordGoesMissing) {
  // Gives the boot number of a word in the package, so the cases can fill slots and variant groups
  // by name. Lambdas below hold it by reference, so it must live until the loop has run them.
  const auto b = [](const TestPackage& p, const char* w) { return boot_number(p.words, w); };
  const std::vector<Case> cases = {
      {"as compiled", [](TestPackage&, SelfCheckInput&) {}, ""},
      {"a word left out of the slot (punctuation, a digit, a word the list lacks)",
       [](TestPackage&, SelfCheckInput& in) {
         // Only the configuration changes. The slot still holds LIGHT OFF, which no longer equals
         // the written OFF?, so both halves of the message show the same words.
         in.commands[1].items = {word("LIGHT"), word("OFF?")};
       },
       "__COMMAND2: (line 6) would not be heard as written: the recognizer hears LIGHT OFF, the "
       "command file holds LIGHT OFF"},
      {"a command whose words were joined by a tab and dropped",
       [&](TestPackage& p, SelfCheckInput& in) {
         // The slot is emptied but the network stays as it was, so the message can still name
         // LIGHT ON as heard while the command file holds nothing.
         p.commands.slots[0] = {};
         in.commands[0].items = {word("LIGHT\tON")};
       },
       "__COMMAND1: (line 4) would not be heard as written: the recognizer hears LIGHT ON, the "
       "command file holds nothing"},
      {"the same key twice",
       [](TestPackage&, SelfCheckInput& in) { in.commands[0].repeated_key_line = 12; },
       "__COMMAND1: (line 12) occurs twice: the command file holds only LIGHT ON, from line 4"},
      {"an extension key where the slot holds a word",
       [&](TestPackage& p, SelfCheckInput&) { p.commands.slots[3] = {b(p, "VOLUME"), b(p, "TWO")}; },
       "__COMMAND4: (line 10) would not be heard as written: the recognizer hears VOLUME ONE, "
       "the command file holds VOLUME TWO"},
      {"a magic word the word file lacks",
       [](TestPackage& p, SelfCheckInput&) { p.commands.magic_words = {0}; },
       "__MAGIC WORD: (line 2) COMPUTER would not be heard: the package's word file lacks it",
       Kind::kMagicWordAbsent},
      {"a variant the word file lacks is no failure",
       [](TestPackage& p, SelfCheckInput&) { p.commands.variant_groups[0].push_back(0); }, ""},
      {"a command the network never hears",
       [&](TestPackage& p, SelfCheckInput& in) {
         // Slot and configuration change together so that they agree. Only the network, which is
         // not rebuilt, lacks the sentence, and the failure must come from the proof on the word
         // graph.
         p.commands.slots[2] = {b(p, "MUSIC"), b(p, "ON")};
         in.commands[2].items = {word("MUSIC"), word("ON")};
       },
       "the recognizer would not hear it: command 3 \"MUSIC ON\" is never heard: the network "
       "hears \"MUSIC\" but never ON after it",
       Kind::kNotHeard},
      {"a variant the network never hears",
       [&](TestPackage& p, SelfCheckInput&) { p.commands.variant_groups[0].push_back(b(p, "ON")); },
       "the recognizer would not hear it: magic word variant ON is never heard on its own",
       Kind::kNotHeard},
      // A group that other entry words filled first leaves a heard variant out.
      {"a variant heard on its own that no group lists",
       [](TestPackage& p, SelfCheckInput&) { p.commands.variant_groups[0].pop_back(); },
       "__MAGIC WORD: (line 2): the variant COMPUTE of COMPUTER is heard on its own, but no variant "
       "group of the command file lists it (COMPUTER's holds COMPUTING and COMPUTED), so the device "
       "would not take it for the magic word",
       Kind::kUnlistedVariant},
      {"variants heard on their own, one also a word inside a command",
       [](TestPackage& p, SelfCheckInput& in) {
         // The network is rebuilt with OFF as a sentence of its own, so OFF is heard alone as well
         // as inside command 2. COMPUTE leaves the group and OFF never enters it, which makes two
         // unlisted variants, and the message must use its plural form and add where else OFF
         // occurs.
         std::vector<std::vector<std::string>> sentences = test_files::everyday_sentences();
         sentences.push_back({"OFF"});
         p.network = test_files::network_for_sentences(p.words, sentences);
         p.commands.variant_groups[0].pop_back();
         in.magic_words[0].variants.push_back("OFF");
       },
       "__MAGIC WORD: (line 2): the variants COMPUTE and OFF of COMPUTER are heard on their own, but "
       "no variant group of the command file lists them (COMPUTER's holds COMPUTING and COMPUTED), so "
       "the device would not take them for the magic word; OFF is also a word of __COMMAND2: (line 6)",
       Kind::kUnlistedVariant},
      // Heard on its own, the word is still something the device knows.
      {"a variant that starts a command",
       [](TestPackage&, SelfCheckInput& in) { in.magic_words[0].variants.push_back("LIGHT"); }, ""},
      {"a variant that is a stabilizer word, with state detection off",
       [](TestPackage&, SelfCheckInput& in) {
         // The network is unchanged and still knows the stabilizer word; only the configuration's
         // list is empty. The variant must pass even though that list no longer names it.
         in.stabilizer_words.clear();
         in.magic_words[0].variants.push_back("MIRANDOL");
       },
       ""},
      {"beyond fuzzy 5 no group can list every variant, and none is asked to",
       [](TestPackage& p, SelfCheckInput&) {
         // The same variant is taken out as in the failing case above, and the fuzzy value of 6
         // alone turns the result into a pass.
         p.commands.variant_groups[0].pop_back();
         p.commands.fuzzy = 6;
       },
       ""},
      {"a variant the device takes as a one-word command",
       [&](TestPackage& p, SelfCheckInput& in) {
         // COMPUTE is in no group any more, but a slot holds it as a whole command. The new slot
         // must land at index 4, the slot number given in the configuration entry.
         p.commands.variant_groups[0].pop_back();
         p.commands.slots.push_back({b(p, "COMPUTE")});
         in.commands.push_back({"__COMMAND5:", 4, 12, {word("COMPUTE")}, 0});
       },
       ""},
  };
  // Each case starts from a fresh package, configuration and directory, since the edits change
  // them in place.
  for (const Case& c : cases) {
    TestPackage package = everyday_package();
    SelfCheckInput input = everyday_configuration();
    c.change(package, input);
    testutil::TempDir dir;
    // The package goes through real files because self_check takes a directory, so the edits must
    // be made before this line.
    test_files::write_test_package(dir.path(), package);
    const std::optional<SelfCheckFailure> failure = self_check(dir.path().string(), input);
    // No failure is compared as an empty text, so one line covers both the passing and the failing
    // cases.
    EXPECT_EQ(failure ? failure->message : "", c.failure) << c.name;
    if (failure) {
      EXPECT_EQ(failure->kind, c.kind) << c.name;
    }
  }
}

// The two halves build on each other: the command file is still cut when the network file is
// removed. The second message must then name a missing file, so absence is reported ahead of
// damaged contents.
TEST(SelfCheck, AMissingOrBrokenFileIsAFailureNeverACrash) {
  testutil::TempDir dir;
  test_files::write_test_package(dir.path(), everyday_package());
  // Nine bytes are an odd count, so they do not even divide into 16-bit words.
  std::filesystem::resize_file(dir.path() / "boot5521.bin", 9);
  const std::optional<SelfCheckFailure> short_file = self_check(dir.path().string(), everyday_configuration());
  ASSERT_TRUE(short_file.has_value());
  EXPECT_EQ(short_file->kind, Kind::kUnreadable);
  std::filesystem::remove(dir.path() / "boot5501.bin");
  const std::optional<SelfCheckFailure> missing = self_check(dir.path().string(), everyday_configuration());
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->message,
            "the package cannot be read back: the package's network, word or command file is "
            "missing");
}

}  // namespace
}  // namespace vrz::proof
