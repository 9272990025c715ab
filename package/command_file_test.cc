/*
 * Compares written files byte for byte with word lists worked out by hand. CommandFileInputs
 * starts as a valid set of inputs; a test alters what it needs, calls write() and holds the result
 * against expected_file, which puts the sections in file order. Error cases run the writer inside
 * run_until_ended and check the exit status and the printed text. Writing can add to boot_table,
 * so the tests build inputs of their own and can inspect the table afterwards.
 */
#include "package/command_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "testutil/ended_run.h"
#include "testutil/temp_dir.h"

namespace vrz {
namespace {

using testutil::read_file;
using testutil::TempDir;
using Words = std::vector<std::int32_t>;

// The stored form of the writer's -1; bytes_of keeps the low 16 bits, so both give FF FF.
constexpr std::int32_t kNone = 0xFFFF;
// The nine codes for a configuration that sets nothing but the magic word.
const Words kDefaultSettings = {-12, 4, 0, 1, 1, 6, 1, 3, 2};

// Every input of the file, preset to one magic word COMPUTER (boot number 3)
// with the variants KOMPUTER and COMPUTA (4 and 5) and the command LICHT AN
// (6 and 7) in slot 0.
struct CommandFileInputs {
  TempDir dir;
  std::vector<std::string> magic_words{"COMPUTER", "KOMPUTER", "COMPUTA"};
  // KOMPJUTER is not among magic_words, so the preset group keeps two of these three variants.
  MagicWordTable magic_table{{"COMPUTER", {"KOMPJUTER", "KOMPUTER", "COMPUTA"}}};
  WordIndex index{{"COMPUTER", 0}, {"LICHT", 1}, {"AN", 2}};
  BootFileTable boot_table{{"COMPUTER", 3}, {"KOMPUTER", 4}, {"COMPUTA", 5},
                           {"LICHT", 6},    {"AN", 7}};
  CommandSlotTable slots = CommandSlotTable(40);
  Configuration configuration = Configuration::from_lines({"__MAGIC WORD:", "COMPUTER"});
  std::vector<std::string> magic_line_list{"COMPUTER"};
  ExtensionRegistry registry{"/pack/"};
  SettingsTable settings;
  CommandFileSettings run;

  CommandFileInputs() { slots[0] = {1, 2}; }

  // Expansion state of an extension whose value words the network knows.
  void add_extension(const std::string& key, std::map<std::string, std::int32_t> values,
                     std::int32_t first_boot_number) {
    // The position in keys makes the ID: the first extension added is 256, the second 257.
    registry.keys.push_back(key);
    registry.files[key] = key + ".bin";
    registry.rule_tokens[key] = {"("};
    // Boot numbers are dealt out in key order, not in the order of the call: ZWEI, EINS, ACHT from
    // 10 on gives ACHT 10, EINS 11, ZWEI 12. The loop has to run before values is moved away.
    for (const auto& entry : values) boot_table[entry.first] = first_boot_number++;
    registry.word_values[key] = std::move(values);
  }

  std::string write() {
    write_command_file(OutputLocation::direct(dir.path().string()), "boot5521.bin",
                       {magic_words, magic_table, index, boot_table, slots, configuration,
                        magic_line_list, registry, settings, run});
    return read_file(dir.file("boot5521.bin"));
  }
};

std::string bytes_of(const Words& words) {
  std::string bytes;
  for (std::int32_t w : words) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>((w >> 8) & 0xFF));
  }
  return bytes;
}

// The whole file: header, then from the magic words up to the slots, the 40
// slot records (empty unless given), the extension sections, the default
// settings and the fuzzy value.
std::string expected_file(std::int32_t magic_count, const Words& magic_part,
                          const std::map<int, Words>& slot_records, const Words& extension_part,
                          bool training = false, std::int32_t fuzzy = 3) {
  Words words = {40, 1, 5, training ? 1 : 0, 0, 1, magic_count};
  words.insert(words.end(), magic_part.begin(), magic_part.end());
  for (int slot = 0; slot < 40; ++slot) {
    auto record = slot_records.find(slot);
    if (record == slot_records.end()) {
      // An empty slot is a single word, its count 0.
      words.push_back(0);
    } else {
      // A given record brings its own count as its first word.
      words.insert(words.end(), record->second.begin(), record->second.end());
    }
  }
  words.insert(words.end(), extension_part.begin(), extension_part.end());
  words.insert(words.end(), kDefaultSettings.begin(), kDefaultSettings.end());
  words.push_back(fuzzy);
  return bytes_of(words);
}

TEST(CommandFile, OneMagicWordOneCommandIs65Words) {
  CommandFileInputs in;
  const std::string file = in.write();
  // Header 7, magic part 4, slots 42 (40 counts and 2 entries), two zero counts for the extension
  // sections, settings 9 and fuzzy 1 make 65 words. The settings thus start after 55 words, at
  // byte 110.
  ASSERT_EQ(file.size(), 130u);
  EXPECT_EQ(file, expected_file(1, {3, 2, 4, 5}, {{0, {2, 6, 7}}}, {0, 0}));
  // The room size code -12 is the first settings word.
  EXPECT_EQ(file.substr(110, 2), "\xF4\xFF");
  EXPECT_EQ(in.settings.user_settings_lines.size(), 9u);
}

TEST(CommandFile, VariantGroupsKeepFiveAcceptedVariantsInTableOrder) {
  CommandFileInputs in;
  in.magic_table["COMPUTER"] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7"};
  in.magic_words = {"COMPUTER", "V7", "V6", "V5", "V4", "V2", "V1"};  // V3 not accepted
  for (int i = 1; i <= 7; ++i) in.boot_table["V" + std::to_string(i)] = 10 + i;
  in.boot_table.erase("V2");
  in.boot_table.erase("V3");
  // An accepted magic word that is no key of the table gets no group; one that
  // the network lacks is written as 0.
  in.magic_line_list = {"COMPUTER", "HALLO"};
  in.run = {true, 2};
  // 3 and 0 are the two magic words. The group of five is V1 11, V2 0, V4 14, V5 15 and V6 16; V7
  // is accepted too but would be the sixth.
  EXPECT_EQ(in.write(), expected_file(2, {3, 0, 5, 11, 0, 14, 15, 16}, {{0, {2, 6, 7}}}, {0, 0},
                                      true, 2));
  EXPECT_EQ(in.boot_table.at("V2"), 0);
  EXPECT_EQ(in.boot_table.at("HALLO"), 0);
  EXPECT_EQ(in.boot_table.count("V3"), 0u);  // only kept variants are entered
}

TEST(CommandFile, ExtensionInTheMiddleOfACommand) {
  CommandFileInputs in;
  in.add_extension("ZAHL", {{"EINS", 1}, {"ZWEI", 2}}, 10);  // EINS 10, ZWEI 11
  in.index["STELLE"] = 3;
  in.index["EIN"] = 4;
  in.boot_table["STELLE"] = 8;
  in.boot_table["EIN"] = 9;
  in.slots[4] = {3, 256, 4};
  // The extension part is one record, slot 4 with ID 256 at position 1 and the entries 8, 256, 9,
  // and then one value table: ID 256, two words, boot numbers 10 and 11, values 1 and 2.
  EXPECT_EQ(in.write(), expected_file(1, {3, 2, 4, 5},
                                      {{0, {2, 6, 7}}, {4, {3, kNone, kNone, kNone}}},
                                      {1, 4, 256, 1, 8, 256, 9, kNone, kNone,
                                       1, 256, 2, 10, 11, 1, 2}));
}

TEST(CommandFile, ValueTablesOnlyForTheFirstExtensionOfACommandAndEachOnce) {
  CommandFileInputs in;
  // Value words in boot-number order differ from their byte order.
  in.add_extension("ZAHL", {{"ZWEI", 2}, {"EINS", 1}, {"ACHT", 8}}, 10);
  // add_extension gave ACHT 10 and ZWEI 12; swapping them makes the boot-number order differ from
  // the key order.
  in.boot_table["ACHT"] = 12;
  in.boot_table["ZWEI"] = 10;  // ZWEI 10, EINS 11, ACHT 12
  in.add_extension("FARBE", {{"ROT", 1}}, 20);
  in.slots[1] = {256};
  // 257 comes second in its slot, so it appears in the record but gets no value table.
  in.slots[2] = {1, 256, 257};
  // Both slots use 256, yet its table is written once. The values 2, 1, 8 follow the boot numbers
  // 10, 11, 12.
  EXPECT_EQ(in.write(),
            expected_file(1, {3, 2, 4, 5},
                          {{0, {2, 6, 7}}, {1, {1, kNone}}, {2, {3, kNone, kNone, kNone}}},
                          {2,
                           1, 256, 0, 256, kNone, kNone, kNone, kNone,
                           2, 256, 1, 6, 256, 257, kNone, kNone,
                           1, 256, 3, 10, 11, 12, 2, 1, 8}));
}

TEST(CommandFile, InternalErrors) {
  const struct {
    const char* what;
    std::function<void(CommandFileInputs&)> change;
    int code;
  } cases[] = {
      {"39 slots", [](CommandFileInputs& in) { in.slots.pop_back(); }, 100},
      {"six entries", [](CommandFileInputs& in) { in.slots[3] = {1, 1, 1, 1, 1, 1}; }, 102},
      {"number without word", [](CommandFileInputs& in) { in.slots[3] = {9}; }, 119},
      {"word not in network", [](CommandFileInputs& in) { in.boot_table.erase("AN"); }, 119},
      {"ID beyond the table", [](CommandFileInputs& in) { in.slots[3] = {256}; }, 115},
      {"not expanded",
       [](CommandFileInputs& in) {
         in.add_extension("ZAHL", {{"EINS", 1}}, 10);
         // The key stays registered, so the ID is still found and the check for rule tokens is the
         // one that fails.
         in.registry.rule_tokens.clear();
         in.slots[3] = {256};
       },
       114},
      {"no value part",
       [](CommandFileInputs& in) {
         in.add_extension("ZAHL", {{"EINS", 1}}, 10);
         // The rule tokens stay, so the run gets past that check and ends at the missing values.
         in.registry.word_values.clear();
         in.slots[3] = {256};
       },
       116},
      {"value word not in network",
       [](CommandFileInputs& in) {
         in.add_extension("ZAHL", {{"EINS", 1}}, 10);
         // add_extension has just entered EINS in the boot table, so it has to be taken out
         // afterwards.
         in.boot_table.erase("EINS");
         in.slots[3] = {256};
       },
       116},
  };
  for (const auto& c : cases) {
    // Fresh inputs for each case, since a change is never undone.
    CommandFileInputs in;
    c.change(in);
    auto ended = testutil::run_until_ended([&] { in.write(); });
    EXPECT_EQ(ended.status, c.code) << c.what;
    EXPECT_EQ(ended.out, testutil::internal_error_block(c.code)) << c.what;
  }
}

TEST(CommandFile, UnwritableFileIsError10NamingTheOutputDirectory) {
  CommandFileInputs in;
  // A directory that already has the file's name makes opening it for writing fail.
  std::filesystem::create_directory(in.dir.file("boot5521.bin"));
  auto ended = testutil::run_until_ended([&] {
    // The first part is the directory written to, the second the name shown in messages, hence SD
    // in the expected text.
    write_command_file({in.dir.path().string(), "SD"}, "boot5521.bin",
                       {in.magic_words, in.magic_table, in.index, in.boot_table, in.slots,
                        in.configuration, in.magic_line_list, in.registry, in.settings, in.run});
  });
  EXPECT_EQ(ended.status, 10);
  EXPECT_EQ(ended.out, testutil::error_block(10, "File : \"SD/boot5521.bin \" can not be written"));
}

TEST(ToBootNumber, FirstWordInKeyOrderAndExtensionIdsUnchanged) {
  const WordIndex index{{"B", 1}, {"A", 1}, {"C", 2}};
  const BootFileTable boot{{"A", 5}, {"B", 6}, {"C", 7}};
  // A and B share number 1; A comes first in key order although B is listed first.
  EXPECT_EQ(to_boot_number(1, index, boot), 5);
  EXPECT_EQ(to_boot_number(2, index, boot), 7);
  EXPECT_EQ(to_boot_number(256, index, boot), 256);
  // No registry is consulted here, so an ID of 256 or more passes whether or not an extension has
  // it.
  EXPECT_EQ(to_boot_number(300, index, boot), 300);
}

}  // namespace
}  // namespace vrz
