#include "proof/command_file.h"

#include <algorithm>
#include <string>

#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

std::uint16_t read_limited(WordReader& in, std::uint16_t limit, const std::string& what) {
  const std::size_t at = in.position();
  const std::uint16_t value = in.next(what);
  if (value > limit) {
    WordReader::fail_at(at, what + " is " + to_string(value) + ", at most " + to_string(limit) +
                                " allowed");
  }
  return value;
}

void read_header(WordReader& in, CommandFile& file) {
  for (std::size_t i = 0; i < kCommandHeader.size(); ++i) {
    const std::uint16_t value = in.next("header word " + to_string(i));
    if (i == kCommandHeaderMagicCount) {
      file.magic_words.resize(value);
    } else if (i == kCommandHeaderTraining) {
      if (value > 1) WordReader::fail_at(i, "training flag is " + to_string(value));
      file.training = value == 1;
    } else if (value != kCommandHeader[i]) {
      WordReader::fail_at(i, "header word " + to_string(i) + " is " + to_string(value) +
                                 ", expected " + to_string(kCommandHeader[i]));
    }
  }
}

void read_slots(WordReader& in, CommandFile& file) {
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    const std::string name = "command slot " + to_string(slot);
    const std::uint16_t count = read_limited(in, kMaxSlotWords, name + " length");
    file.slots[slot] = in.take(count, name);
  }
}

void read_extension_commands(WordReader& in, CommandFile& file) {
  const std::uint16_t count = read_limited(in, kCommandSlots, "number of extension commands");
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "extension command " + to_string(i);
    ExtensionCommand command;
    command.slot = read_limited(in, kCommandSlots - 1, name + " slot");
    const std::size_t id_at = in.position();
    command.extension_id = in.next(name + " extension ID");
    if (command.extension_id < kFirstExtensionId) {
      WordReader::fail_at(id_at, name + " names " + to_string(command.extension_id) +
                                     ", which is no extension ID");
    }
    command.position = read_limited(in, kMaxSlotWords - 1, name + " extension position");
    const std::vector<std::uint16_t> entries = in.take(kExtensionRecordEntries, name + " words");
    std::copy(entries.begin(), entries.end(), command.entries.begin());
    file.extension_commands.push_back(command);
  }
}

void read_value_tables(WordReader& in, CommandFile& file) {
  const std::uint16_t count = read_limited(in, kCommandSlots, "number of value tables");
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "value table " + to_string(i);
    ValueTable table;
    table.extension_id = in.next(name + " extension ID");
    const std::uint16_t size = in.next(name + " size");
    const std::vector<std::uint16_t> boot_numbers = in.take(size, name + " words");
    const std::vector<std::uint16_t> values = in.take(size, name + " values");
    for (std::size_t j = 0; j < size; ++j) {
      table.entries.push_back({boot_numbers[j], static_cast<std::int16_t>(values[j])});
    }
    file.value_tables.push_back(std::move(table));
  }
}

CommandFile read_command_file(const std::vector<std::uint16_t>& words) {
  WordReader in(words);
  CommandFile file;
  read_header(in, file);
  file.magic_words = in.take(file.magic_words.size(), "magic words");
  for (std::size_t i = 0; i < file.magic_words.size(); ++i) {
    const std::string name = "variant group " + to_string(i);
    const std::uint16_t count = read_limited(in, kMaxSlotWords, name + " size");
    file.variant_groups.push_back(in.take(count, name));
  }
  read_slots(in, file);
  read_extension_commands(in, file);
  read_value_tables(in, file);
  const std::vector<std::uint16_t> settings = in.take(kSettingCount, "settings");
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    file.settings[i] = static_cast<std::int16_t>(settings[i]);
  }
  file.fuzzy = static_cast<std::int16_t>(in.next("fuzzy value"));
  if (!in.at_end()) in.fail(to_string(in.remaining()) + " words follow the fuzzy value");
  return file;
}

const ExtensionCommand* find_extension_command(const CommandFile& file, std::size_t slot) {
  for (const ExtensionCommand& command : file.extension_commands) {
    if (command.slot == slot) return &command;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<CommandItem>> command_items(const CommandFile& file, std::size_t slot) {
  const std::vector<std::uint16_t>& stored = file.slots.at(slot);
  std::vector<CommandItem> items;
  const ExtensionCommand* record = find_extension_command(file, slot);
  const bool marked =
      !stored.empty() && std::all_of(stored.begin(), stored.end(),
                                     [](std::uint16_t n) { return n == kUnusedEntry; });
  if (!marked) {
    if (record != nullptr) return std::nullopt;
    for (std::uint16_t number : stored) items.push_back({false, number});
    return items;
  }
  if (record == nullptr || record->position >= stored.size() ||
      record->entries[record->position] != record->extension_id) {
    return std::nullopt;
  }
  for (std::size_t j = 0; j < stored.size(); ++j) {
    const std::uint16_t number = record->entries[j];
    if (number == kUnusedEntry) return std::nullopt;
    items.push_back({number >= kFirstExtensionId, number});
  }
  return items;
}

const ValueTable* find_value_table(const CommandFile& file, std::uint16_t extension_id) {
  for (const ValueTable& table : file.value_tables) {
    if (table.extension_id == extension_id) return &table;
  }
  return nullptr;
}

Decoded<CommandFile> decode_command_file(const std::vector<std::uint16_t>& words) {
  return decode_words<CommandFile>(std::string(kCommandFile),
                                   [&] { return read_command_file(words); });
}

}  // namespace vrz::proof
