// The command and settings file "boot5521.bin": the magic words and their
// variant groups, the 40 command slots, the commands that hold an extension
// with the value tables of the extensions, the nine settings codes and the
// fuzzy value. Words appear as boot numbers, positions in the word file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "proof/decode_result.h"
#include "proof/package_format.h"

namespace vrz::proof {

struct ExtensionCommand {
  std::uint16_t slot = 0;
  std::uint16_t extension_id = 0;  // the first extension of the command
  std::uint16_t position = 0;      // where it stands in the command
  std::array<std::uint16_t, kExtensionRecordEntries> entries{};  // boot numbers and IDs
};

struct ValueEntry {
  std::uint16_t boot_number = 0;
  std::int16_t value = 0;
};

struct ValueTable {
  std::uint16_t extension_id = 0;
  std::vector<ValueEntry> entries;  // ascending boot numbers
};

struct CommandFile {
  bool training = false;
  std::vector<std::uint16_t> magic_words;
  std::vector<std::vector<std::uint16_t>> variant_groups;  // one per magic word
  std::array<std::vector<std::uint16_t>, kCommandSlots> slots;  // as stored: 0xFFFF for extensions
  std::vector<ExtensionCommand> extension_commands;
  std::vector<ValueTable> value_tables;
  std::array<std::int16_t, kSettingCount> settings{};
  std::int16_t fuzzy = 0;
};

// One item of a command as the recognizer hears it: a word or an extension.
struct CommandItem {
  bool is_extension = false;
  std::uint16_t number = 0;  // boot number, or extension ID
};

// A slot's items: its stored boot numbers, or for a command with an
// extension the entries of its extension record. Nothing when a slot marks
// an extension that no record describes, or the record disagrees with it.
std::optional<std::vector<CommandItem>> command_items(const CommandFile& file, std::size_t slot);

// The value table of an extension ID, or nullptr.
const ValueTable* find_value_table(const CommandFile& file, std::uint16_t extension_id);

// Decodes the file's bytes (always low byte first). Every count is checked
// against its limit and against what the file holds.
Decoded<CommandFile> decode_command_file(std::string_view bytes);

}  // namespace vrz::proof
