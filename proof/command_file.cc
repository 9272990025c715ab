/*
 * Decodes the command file in one forward pass over a WordReader and interprets its command slots
 * afterwards. Each section reader takes its words where the one before stopped, returns false at
 * the first misfit and leaves the error in the reader, from which decode_command_file() builds its
 * result. The slots are kept as stored, with extension commands only marked; command_items() later
 * joins such a slot with its extension record and checks that the two agree.
 */
#include "proof/command_file.h"

#include <algorithm>
#include <string>

#include "proof/word_reader.h"

namespace vrz::proof {
namespace {

using std::to_string;

// Notes the position before reading, because next() moves past the word and an error has to point
// at the word that is too large. The limit itself is allowed.
bool read_limited(WordReader& in, std::uint16_t limit, const std::string& what,
                  std::uint16_t& value) {
  const std::size_t at = in.position();
  if (!in.next(value, what)) return false;
  if (value <= limit) return true;
  return in.fail_at(at, what + " is " + to_string(value) + ", at most " + to_string(limit) +
                            " allowed");
}

bool read_header(WordReader& in, CommandFile& file) {
  for (std::size_t i = 0; i < kCommandHeader.size(); ++i) {
    std::uint16_t value = 0;
    if (!in.next(value, "header word " + to_string(i))) return false;
    if (i == kCommandHeaderMagicCount) {
      // The size set here carries the count to read_magic_words(), which fills the list after the
      // header.
      file.magic_words.resize(value);
    } else if (i == kCommandHeaderTraining) {
      if (value > 1) return in.fail_at(i, "training flag is " + to_string(value));
      file.training = value == 1;
    } else if (value != kCommandHeader[i]) {
      return in.fail_at(i, "header word " + to_string(i) + " is " + to_string(value) +
                               ", expected " + to_string(kCommandHeader[i]));
    }
  }
  return true;
}

bool read_magic_words(WordReader& in, CommandFile& file) {
  if (!in.take(file.magic_words.size(), file.magic_words, "magic words")) return false;
  // The groups follow the whole list of magic words, each as a size and then that many boot
  // numbers.
  for (std::size_t i = 0; i < file.magic_words.size(); ++i) {
    const std::string name = "variant group " + to_string(i);
    std::uint16_t count = 0;
    if (!read_limited(in, kMaxSlotWords, name + " size", count) ||
        !in.take(count, file.variant_groups.emplace_back(), name)) {
      return false;
    }
  }
  return true;
}

bool read_slots(WordReader& in, CommandFile& file) {
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    const std::string name = "command slot " + to_string(slot);
    std::uint16_t count = 0;
    if (!read_limited(in, kMaxSlotWords, name + " length", count) ||
        !in.take(count, file.slots[slot], name)) {
      return false;
    }
  }
  return true;
}

bool read_extension_command(WordReader& in, const std::string& name, ExtensionCommand& command) {
  // A slot is an index, so the limit is one below the count: with 40 slots, 0 to 39 pass.
  if (!read_limited(in, kCommandSlots - 1, name + " slot", command.slot)) return false;
  const std::size_t id_at = in.position();
  if (!in.next(command.extension_id, name + " extension ID")) return false;
  if (command.extension_id < kFirstExtensionId) {
    return in.fail_at(id_at, name + " names " + to_string(command.extension_id) +
                                 ", which is no extension ID");
  }
  std::vector<std::uint16_t> entries;
  // The record has a fixed number of entries whatever the command's length, so the copy below
  // fills the array exactly.
  if (!read_limited(in, kMaxSlotWords - 1, name + " extension position", command.position) ||
      !in.take(kExtensionRecordEntries, entries, name + " words")) {
    return false;
  }
  std::copy(entries.begin(), entries.end(), command.entries.begin());
  return true;
}

bool read_extension_commands(WordReader& in, CommandFile& file) {
  std::uint16_t count = 0;
  if (!read_limited(in, kCommandSlots, "number of extension commands", count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    ExtensionCommand command;
    if (!read_extension_command(in, "extension command " + to_string(i), command)) return false;
    file.extension_commands.push_back(command);
  }
  return true;
}

bool read_value_tables(WordReader& in, CommandFile& file) {
  std::uint16_t count = 0;
  if (!read_limited(in, kCommandSlots, "number of value tables", count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "value table " + to_string(i);
    ValueTable table;
    std::uint16_t size = 0;
    std::vector<std::uint16_t> boot_numbers;
    std::vector<std::uint16_t> values;
    if (!in.next(table.extension_id, name + " extension ID") || !in.next(size, name + " size") ||
        !in.take(size, boot_numbers, name + " words") || !in.take(size, values, name + " values")) {
      return false;
    }
    // The file stores all words of a table and then all its values. With size 2 and the stored
    // words 7, 9, 10, 65535 the entries become {7, 10} and {9, -1}.
    for (std::size_t j = 0; j < size; ++j) {
      table.entries.push_back({boot_numbers[j], static_cast<std::int16_t>(values[j])});
    }
    file.value_tables.push_back(std::move(table));
  }
  return true;
}

bool read_settings(WordReader& in, CommandFile& file) {
  std::vector<std::uint16_t> settings;
  std::uint16_t fuzzy = 0;
  if (!in.take(kSettingCount, settings, "settings") || !in.next(fuzzy, "fuzzy value")) return false;
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    file.settings[i] = static_cast<std::int16_t>(settings[i]);
  }
  file.fuzzy = static_cast<std::int16_t>(fuzzy);
  // The fuzzy value must be the last word, so leftover words are an error too.
  if (in.at_end()) return true;
  return in.fail(to_string(in.remaining()) + " words follow the fuzzy value");
}

bool read_command_file(WordReader& in, CommandFile& file) {
  // The order of the calls is the order of the sections in the file; && stops at the first
  // failure.
  return read_header(in, file) && read_magic_words(in, file) && read_slots(in, file) &&
         read_extension_commands(in, file) && read_value_tables(in, file) &&
         read_settings(in, file);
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
  // all_of() is true for an empty range, so without the first test an empty slot would count as
  // marked and yield nothing instead of an empty list.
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
  // The slot gives the length and the record the content: with three marks stored, entries 0 to 2
  // are taken and the rest ignored.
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

Decoded<CommandFile> decode_command_file(std::string_view bytes) {
  WordReader in(bytes, kCommandFileOrder);
  CommandFile file;
  // The returned flag is not needed: the reader keeps the failure, and result() turns it into the
  // error.
  read_command_file(in, file);
  return in.result(std::string(kCommandFile), std::move(file));
}

}  // namespace vrz::proof
