// The package file readers: the network file of a known small grammar word
// for word, the command file against the compiler's own writer, the model
// files and the report; and damaged files, which must give a DecodeError
// naming the position, never a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/settings_table.h"
#include "package/command_file.h"
#include "package/output_package.h"
#include "proof/command_file.h"
#include "proof/model_files.h"
#include "proof/network_file.h"
#include "proof/package.h"
#include "proof/package_format.h"
#include "proof/report_file.h"
#include "proof/testing/test_package.h"
#include "testutil/temp_dir.h"
#include "vocab/extension_registry.h"

namespace vrz::proof {
namespace {

using test_files::encode_command_file;
using test_files::encode_network;
using test_files::to_bytes;
using test_files::TestCommandFile;
using test_files::TestNetwork;

// The grammar 'start(x). x ---> A .' with silence, two streams and A of two
// phones, as the network writer lays it out.
const std::vector<std::uint16_t> kOneWordNetwork = {
    35, 6, 4, 2, 2, 3, 11, 15, 19, 23, 27, 30, 0, 2, 2, 3, 0, 2, 0, 1,
    0, 0x8001, 0, 0, 2, 0x8001, 0, 1, 1, 1, 1, 0, 0x8002, 2, 3, 0};

// The expected values follow from the layout. Words 8 to 11 hold the state record positions 19,
// 23, 27 and 30, which do not count word 0, so the record of state 1 starts at word 24: triphone
// 2, 0x8001, successor 0, word 1. The top bit of the successor count says that a word number
// follows the successors. State 2 (1, 1, 1) has it clear and so ends no word.
TEST(NetworkFile, DecodesTheOneWordGrammarAndTheTestWriterMatchesIt) {
  Decoded<NetworkFile> decoded = decode_network_file(to_bytes(kOneWordNetwork), Endian::kLittle);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  const NetworkFile& network = decoded.value();
  EXPECT_EQ(network.streams, 2);
  EXPECT_EQ(network.triphones, 3);
  EXPECT_EQ(network.word_count, 2);
  EXPECT_EQ(network.entry_states, (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(network.final_states, (std::vector<std::uint16_t>{0, 1}));
  ASSERT_EQ(network.states.size(), 4u);
  EXPECT_EQ(network.states[1].triphone, 2);
  EXPECT_EQ(network.states[1].word, std::optional<std::uint16_t>(1));
  EXPECT_EQ(network.states[2].word, std::nullopt);
  EXPECT_EQ(network.states[3].successors, (std::vector<std::uint16_t>{2, 3}));

  // The test writer is held to the same array, so files that other tests build with it have the
  // layout the reader expects. Word 0 and no word differ: the first sets the top bit of the count
  // and appends a 0, while nullopt does neither.
  TestNetwork same;
  same.streams = 2;
  same.triphones = 3;
  same.word_count = 2;
  same.entry_states = {2, 3};
  same.final_states = {0, 1};
  same.states = {{0, {0}, 0}, {2, {0}, 1}, {1, {1}, std::nullopt}, {0, {2, 3}, 0}};
  EXPECT_EQ(encode_network(same), kOneWordNetwork);
}

// Word 0 holds 35, the number of words after it, so no prefix, from the empty file up to 35 words,
// is a whole network. Each failure must carry a word position for the message to point at.
TEST(NetworkFile, EveryShortenedFileFailsWithAPosition) {
  for (std::size_t size = 0; size < kOneWordNetwork.size(); ++size) {
    const std::vector<std::uint16_t> cut(kOneWordNetwork.begin(), kOneWordNetwork.begin() + size);
    Decoded<NetworkFile> decoded = decode_network_file(to_bytes(cut), Endian::kLittle);
    // The assertion ends the test here if a prefix decodes, because the lines below need an error
    // to look at.
    ASSERT_FALSE(decoded.ok()) << size;
    EXPECT_EQ(decoded.error().file, "boot5501.bin");
    EXPECT_TRUE(decoded.error().word.has_value());
  }
}

// Each case changes one word and leaves the others valid, so the message shows which check caught
// it. Triphone 3 of 3 must fail because the numbers start at 0. The byte in a message is twice the
// word. With 600 as the state count the error is named at word 8, where the record positions
// begin: 36 - 8 leaves 28 words, too few for 600.
TEST(NetworkFile, DamagedFieldsNameTheirPosition) {
  struct Case {
    std::size_t word;
    std::uint16_t value;
    std::string message;
  };
  const std::vector<Case> cases = {
      {30, 7, "boot5501.bin: word 30 (byte 60): state 2 has successor 7, but the network has 4 states"},
      {35, 5, "boot5501.bin: word 35 (byte 70): state 3 ends word 5, but the word file has 2 words"},
      {28, 3, "boot5501.bin: word 28 (byte 56): state 2 has triphone 3, but the network has 3"},
      {9, 99, "boot5501.bin: word 9 (byte 18): record position of state 1 is 99, expected 23"},
      {14, 9, "boot5501.bin: word 14 (byte 28): start record names state 9, but the network has 4"},
      {2, 600, "boot5501.bin: word 8 (byte 16): state record positions: 600 words needed, the file has 28 left"},
      {1, 7, "boot5501.bin: word 1 (byte 2): header word 1 (streams x triphones) is 7, expected 6"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps the damage from adding up.
    std::vector<std::uint16_t> words = kOneWordNetwork;
    words[c.word] = c.value;
    Decoded<NetworkFile> decoded = decode_network_file(to_bytes(words), Endian::kLittle);
    ASSERT_FALSE(decoded.ok()) << c.message;
    EXPECT_EQ(decoded.error().message(), c.message);
  }
}

// Some changes may still give a valid network, so the test accepts either a result or an error
// with a text. The values probe the edges of the format: 0x8000 is the word flag with a count of
// zero, 0x7FFF the largest count without the flag. That makes 36 x 6 = 216 files.
TEST(NetworkFile, AnyWordChangedDecodesOrFailsCleanly) {
  for (std::size_t i = 0; i < kOneWordNetwork.size(); ++i) {
    for (int value : {0, 1, 3, 0x7FFF, 0x8000, 0xFFFF}) {
      std::vector<std::uint16_t> words = kOneWordNetwork;
      words[i] = static_cast<std::uint16_t>(value);
      Decoded<NetworkFile> decoded = decode_network_file(to_bytes(words), Endian::kLittle);
      if (!decoded.ok()) {
        EXPECT_FALSE(decoded.error().what.empty());
      }
    }
  }
}

// Three bytes cannot be split into 16-bit words. The same number, 0x1234, is then read with the
// low byte first and with the high byte first.
TEST(ToWords, AnOddByteCountIsADecodeErrorAndBothByteOrdersRead) {
  EXPECT_FALSE(to_words("abc", Endian::kLittle, "x.bin").ok());
  EXPECT_EQ(to_words(std::string("\x34\x12", 2), Endian::kLittle, "x").value()[0], 0x1234);
  EXPECT_EQ(to_words(std::string("\x12\x34", 2), Endian::kBig, "x").value()[0], 0x1234);
}

// The 65-word file of one magic word (boot 3, variants 4 and 5), one command
// of the words 6 and 7, the default settings and fuzzy 3.
std::vector<std::uint16_t> sixty_five_words() {
  // Word 11 is the length of slot 0, and words 12 and 13 are its boot numbers. The test of damaged
  // files relies on these positions.
  std::vector<std::uint16_t> words = {40, 1, 5, 0, 0, 1, 1, 3, 2, 4, 5, 2, 6, 7};
  // Word 0 announces 40 slots, so slots 1 to 39 each need a length of zero: 14 + 39 + 12 = 65
  // words.
  words.insert(words.end(), 39, 0);
  // The last ten values are the nine settings and the fuzzy value. The cast stores -12 as 65524,
  // which the decoder must turn back into a signed number.
  for (int value : {0, 0, -12, 4, 0, 1, 1, 6, 1, 3, 2, 3}) words.push_back(static_cast<std::uint16_t>(value));
  return words;
}

TEST(CommandFile, DecodesTheSixtyFiveWordFile) {
  ASSERT_EQ(sixty_five_words().size(), 65u);
  Decoded<CommandFile> decoded = decode_command_file(to_bytes(sixty_five_words()));
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  const CommandFile& file = decoded.value();
  EXPECT_EQ(file.magic_words, (std::vector<std::uint16_t>{3}));
  EXPECT_EQ(file.variant_groups, (std::vector<std::vector<std::uint16_t>>{{4, 5}}));
  EXPECT_EQ(file.slots[0], (std::vector<std::uint16_t>{6, 7}));
  EXPECT_EQ(file.settings, (std::array<std::int16_t, 9>{-12, 4, 0, 1, 1, 6, 1, 3, 2}));
  EXPECT_EQ(file.fuzzy, 3);

  // Only one slot is given, and neither settings nor fuzzy value, so the writer's defaults and its
  // filling up to 40 slots must reproduce the array.
  TestCommandFile same;
  same.magic_words = {3};
  same.variant_groups = {{4, 5}};
  same.slots = {{6, 7}};
  EXPECT_EQ(encode_command_file(same), sixty_five_words());
}

// Slots hold word index numbers in memory but boot numbers in the file. LICHT AN goes in as 2, 3
// and must come out as 4, 1, so a writer that skipped the translation would fail here.
TEST(CommandFile, ReadsWhatTheCompilersWriterWritesWithAnExtension) {
  testutil::TempDir dir;
  // The registry reads its table from this directory, so the file must exist before
  // load_extension_table runs. The rule words and values are then filled in by hand.
  dir.write("LRS-43.bin", "NUMERO N.bin\n");
  ExtensionRegistry registry(dir.path().string() + "/");
  registry.load_extension_table();
  registry.rule_tokens["NUMERO"] = {"EINS", "|", "ZWEI"};
  registry.word_values["NUMERO"] = {{"EINS", 1}, {"ZWEI", 2}};
  const WordIndex index{{"_SIL", 0}, {"HALLO", 1}, {"LICHT", 2}, {"AN", 3}, {"EINS", 4}, {"ZWEI", 5}};
  BootFileTable boot{{"_SIL", 0}, {"AN", 1}, {"EINS", 2}, {"HALLO", 3}, {"LICHT", 4}, {"ZWEI", 5}};
  CommandSlotTable slots(40);
  slots[0] = {2, 3};
  // 256 is the ID of an extension and not a word index, so it must reach the file unchanged
  // between two translated words.
  slots[4] = {2, 256, 3};
  SettingsTable settings;
  const std::vector<std::string> magic_words{"HALLO"};
  const MagicWordTable magic_table{{"HALLO", {"A", "B", "C", "D", "E", "F"}}};
  const Configuration configuration = Configuration::from_lines({"__NOISE:", "LOUD"});
  write_command_file(OutputLocation::direct(dir.path().string()), "boot5521.bin",
                     {magic_words, magic_table, index, boot, slots, configuration, magic_words,
                      registry, settings, {false, 2}});

  Package package = load_package(dir.path().string());
  ASSERT_TRUE(package.commands && package.commands->ok()) << package.commands->error().message();
  const CommandFile& file = package.commands->value();
  EXPECT_EQ(file.magic_words, (std::vector<std::uint16_t>{3}));
  EXPECT_EQ(file.slots[0], (std::vector<std::uint16_t>{4, 1}));
  auto items = command_items(file, 4);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  EXPECT_FALSE((*items)[0].is_extension);
  EXPECT_EQ((*items)[0].number, 4);
  EXPECT_TRUE((*items)[1].is_extension);
  EXPECT_EQ((*items)[1].number, 256);
  const ValueTable* values = find_value_table(file, 256);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->entries.size(), 2u);
  EXPECT_EQ(values->entries[1].boot_number, 5);
  EXPECT_EQ(values->entries[1].value, 2);
  // The 65-word file with the default settings has 4 in this place, so a 6 shows that the noise
  // line reached the file.
  EXPECT_EQ(file.settings[1], 6);  // LOUD
  EXPECT_EQ(file.fuzzy, 2);
}

// The fuzzy value is the last word, at position 64. Every size from 0 to 64 words is therefore too
// short, and a word at position 65 is one too many.
TEST(CommandFile, DamagedFilesFailWithTheirPosition) {
  const std::vector<std::uint16_t> good = sixty_five_words();
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(decode_command_file(to_bytes({good.begin(), good.begin() + size})).ok()) << size;
  }
  std::vector<std::uint16_t> long_slot = good;
  // A length of 6 must be refused at the length itself, before the words that follow are taken for
  // items of this slot.
  long_slot[11] = 6;
  EXPECT_EQ(decode_command_file(to_bytes(long_slot)).error().message(),
            "boot5521.bin: word 11 (byte 22): command slot 0 length is 6, at most 5 allowed");
  std::vector<std::uint16_t> extra = good;
  extra.push_back(0);
  EXPECT_EQ(decode_command_file(to_bytes(extra)).error().message(),
            "boot5521.bin: word 65 (byte 130): 1 words follow the fuzzy value");
  std::vector<std::uint16_t> header = good;
  header[0] = 41;
  EXPECT_FALSE(decode_command_file(to_bytes(header)).ok());
}

TEST(ModelFiles, TheTestModelDecodesAndCutsFail) {
  testutil::TempDir dir;
  test_files::TestPackage package = test_files::everyday_package();
  test_files::write_test_package(dir.path(), package);
  Package loaded = load_package(dir.path().string());
  // The streamed message is evaluated only when the expectation fails, so the index does not touch
  // an empty list.
  EXPECT_TRUE(decode_errors(loaded).empty()) << decode_errors(loaded)[0].message();
  ASSERT_TRUE(loaded.units && loaded.units->ok());
  EXPECT_EQ(loaded.units->value().units.size(), package.network.triphones);
  EXPECT_EQ(loaded.mixtures->value().records.size(), 3u);
  EXPECT_EQ(loaded.means->value().words_per_vector, 4u);

  // Word 0 counts the 16 words after it, and word 1 is the record size, the place where the next
  // check expects a size of 0 to be refused.
  const std::vector<std::uint16_t> hmm = {16, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(decode_hmm_file(to_bytes(hmm), Endian::kLittle).ok());
  EXPECT_EQ(decode_hmm_file(to_bytes({2, 0, 0}), Endian::kLittle).error().message(),
            "boot5510.bin: word 1 (byte 2): an HMM record of size 0");
  // The loop starts at one word, so the test says nothing about an empty HMM file.
  for (std::size_t size = 1; size < hmm.size(); ++size) {
    EXPECT_FALSE(decode_hmm_file(to_bytes({hmm.begin(), hmm.begin() + size}), Endian::kLittle).ok());
  }
  EXPECT_FALSE(decode_vector_file(to_bytes({3, 1, 2, 3, 4}), Endian::kLittle, "boot5508.bin").ok());
  EXPECT_FALSE(decode_unit_file(to_bytes({3, 2, 5, 0}), Endian::kLittle).ok());
  EXPECT_FALSE(decode_mixture_file(to_bytes({4, 2, 1, 1, 1}), Endian::kLittle).ok());
}

// The compiler's own writer makes the input, so a change of the report layout on one side only
// shows up here. The lines must come back exactly, with their runs of blanks and the trailing
// blank of Command1.
TEST(ReportFile, ReadsTheReportTheCompilerAppends) {
  testutil::TempDir pack, out;
  for (const char* name : {"LRS-15.bin", "LRS-16.bin", "LRS-17.bin", "LRS-18.bin", "LRS-19.bin",
                           "LRS-20.bin", "LRS-40.bin"}) {
    pack.write(name, "x");
  }
  // The length is passed because a plain C string would end at the NUL: 4 + 1 + 2 + 7 = 14 bytes.
  // The blank line and dashes inside the boot part must count as boot bytes and not as the start
  // of the report.
  pack.write("LRS-0.bin", std::string("boot\0\n\n-- copy", 14));
  SettingsTable settings;
  settings.user_settings_lines = {"__ROOMSIZE:                   4", "__NOISE:                      QUIET"};
  settings.recognition_lines = {"MagicWord:  COMPUTER", "Command1:      LIGHT ON "};
  write_output_package(pack.path().string() + "/", OutputLocation::direct(out.path().string()), settings,
                       {"VoderuRodazeze", "v2.004 (Linux Version)", 2}, [] { return std::time_t{0}; });
  const std::string bytes = testutil::read_file(out.file("boot5500.bin"));
  Decoded<ReportFile> report = decode_report_file(bytes);
  ASSERT_TRUE(report.ok()) << report.error().message();
  EXPECT_EQ(report.value().boot_bytes, 14u);
  EXPECT_EQ(report.value().tool, "VoderuRodazeze");
  EXPECT_EQ(report.value().fuzzy, "2");
  EXPECT_EQ(report.value().user_settings, settings.user_settings_lines);
  EXPECT_EQ(report.value().recognition, settings.recognition_lines);

  // Boot bytes without a report are an error, and so is a report that has lost its last 20 bytes;
  // neither may come back as a partly filled result.
  EXPECT_FALSE(decode_report_file("only a boot file").ok());
  EXPECT_FALSE(decode_report_file(bytes.substr(0, bytes.size() - 20)).ok());
}

}  // namespace
}  // namespace vrz::proof
