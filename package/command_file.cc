/*
 * Collects the command and settings file as 16-bit words in memory and writes them out in one go.
 * The magic-word sections come first because they enter missing words in the shared boot table
 * with 0; the slot, extension and value sections then look words up in that same table and end the
 * run when one is lacking. write_slots returns the slots that hold an extension, and the two
 * sections after it write their real contents and value tables.
 */
#include "package/command_file.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "common/run_error.h"
#include "config/settings_encoding.h"
#include "package/word_writer.h"
#include "vocab/magic_word_variants.h"

namespace vrz {
namespace {

constexpr std::int32_t kSlotCount = 40;
constexpr std::size_t kMaxEntries = 5;  // words of a slot
constexpr std::int32_t kUnused = -1;    // stored as 0xFFFF
// A record has a fixed width of eight words, slot, ID, position and five entries, so shorter lists
// are padded.
constexpr std::size_t kRecordEntries = 5;

// A slot whose list holds an extension ID: the first ID and its position.
struct ExtensionCommand {
  std::int32_t slot;
  std::int32_t extension_id;
  std::int32_t position;
  // Points into the slot table given to write_slots, which must outlive this record and stay
  // unchanged.
  const std::vector<std::int32_t>* entries;
};

// The boot number of word; one that the network lacks is entered with 0.
std::int32_t magic_boot_number(BootFileTable& boot_table, const std::string& word) {
  // try_emplace leaves an existing entry alone, so a known word keeps its position.
  return boot_table.try_emplace(word, 0).first->second;
}

// Seven words; one magic word without training gives 40, 1, 5, 0, 0, 1, 1.
void write_header(WordWriter& out, bool training, std::size_t magic_count) {
  for (std::int32_t word : {kSlotCount, 1, static_cast<std::int32_t>(kMaxEntries),
                            training ? 1 : 0, 0, 1, static_cast<std::int32_t>(magic_count)}) {
    out.put(word);
  }
}

// Each group is the count of kept variants and then their boot numbers. A magic word that is no
// key of the table gets no group at all, not even a count of 0, and one listed twice gets its
// group twice.
void write_variant_groups(WordWriter& out, const std::vector<std::string>& magic_words,
                          const MagicWordTable& magic_table, BootFileTable& boot_table,
                          const std::vector<std::string>& magic_line_list) {
  const std::set<std::string> accepted(magic_words.begin(), magic_words.end());
  for (const std::string& magic : magic_line_list) {
    auto group = magic_table.find(magic);
    if (group == magic_table.end()) continue;
    const std::vector<std::string> kept = group_variants(group->second, accepted);
    out.put(static_cast<std::int32_t>(kept.size()));
    for (const std::string& variant : kept) out.put(magic_boot_number(boot_table, variant));
  }
}

// A slot is its entry count and then that many words. If it holds an extension ID, the count stays
// true but each entry becomes 0xFFFF: {3, 256, 4} is written as 3, 0xFFFF, 0xFFFF, 0xFFFF.
std::vector<ExtensionCommand> write_slots(WordWriter& out, const CommandSlotTable& slots,
                                          const BootNumberConverter& converter) {
  // The header has already announced 40 slots, so a table of another size must not be written.
  if (slots.size() != static_cast<std::size_t>(kSlotCount)) throw RunError::internal(InternalError::kSlotTableSize);
  std::vector<ExtensionCommand> extension_commands;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::vector<std::int32_t>& entries = slots[i];
    if (entries.size() > kMaxEntries) throw RunError::internal(InternalError::kSlotTooLong);
    out.put(static_cast<std::int32_t>(entries.size()));
    // The first ID alone sets extension_id and position; {1, 256, 257} gives 256 and 1, and 257
    // shows up just among the record's entries.
    auto first_id = std::find_if(entries.begin(), entries.end(),
                                 [](std::int32_t n) { return n >= kFirstExtensionId; });
    if (first_id == entries.end()) {
      for (std::int32_t number : entries) out.put(converter.convert(number));
      continue;
    }
    extension_commands.push_back({static_cast<std::int32_t>(i), *first_id,
                                  static_cast<std::int32_t>(first_id - entries.begin()), &entries});
    for (std::size_t j = 0; j < entries.size(); ++j) out.put(kUnused);
  }
  return extension_commands;
}

// With boot numbers 8 and 9 for the words 3 and 4, {3, 256, 4} in slot 4 becomes 4, 256, 1, 8,
// 256, 9, 0xFFFF, 0xFFFF.
void write_extension_commands(WordWriter& out, const std::vector<ExtensionCommand>& commands,
                              const BootNumberConverter& converter) {
  out.put(static_cast<std::int32_t>(commands.size()));
  for (const ExtensionCommand& command : commands) {
    out.put(command.slot);
    out.put(command.extension_id);
    out.put(command.position);
    for (std::size_t j = 0; j < kRecordEntries; ++j) {
      const std::vector<std::int32_t>& entries = *command.entries;
      out.put(j < entries.size() ? converter.convert(entries[j]) : kUnused);
    }
  }
}

// An extension used by several slots gets one table. The map is walked twice because all boot
// numbers go out first, ascending, and then the values in the same order.
void write_value_tables(WordWriter& out, const std::vector<ExtensionCommand>& commands,
                        const ExtensionRegistry& registry, const BootFileTable& boot_table) {
  std::vector<std::int32_t> used_ids;  // in order of first appearance
  for (const ExtensionCommand& command : commands) {
    if (std::find(used_ids.begin(), used_ids.end(), command.extension_id) == used_ids.end()) {
      used_ids.push_back(command.extension_id);
    }
  }
  out.put(static_cast<std::int32_t>(used_ids.size()));
  for (std::int32_t id : used_ids) {
    const std::map<std::int32_t, std::int32_t> table =
        build_extension_value_table(id, registry, boot_table);
    out.put(id);
    out.put(static_cast<std::int32_t>(table.size()));
    for (const auto& entry : table) out.put(entry.first);
    for (const auto& entry : table) out.put(entry.second);
  }
}

}  // namespace

// Stores the addresses of the index's keys and a reference to the boot table, so both must outlive
// the converter. Entries added to the boot table later are still found.
BootNumberConverter::BootNumberConverter(const WordIndex& index, const BootFileTable& boot_table)
    : boot_table_(boot_table) {
  // Key order: the first word with a number keeps it.
  for (const auto& [word, number] : index) word_of_number_.try_emplace(number, &word);
}

std::int32_t BootNumberConverter::convert(std::int32_t number) const {
  if (number >= kFirstExtensionId) return number;
  auto word = word_of_number_.find(number);
  if (word == word_of_number_.end()) throw RunError::internal(InternalError::kBootNumberMissing);
  auto boot = boot_table_.find(*word->second);
  if (boot == boot_table_.end()) throw RunError::internal(InternalError::kBootNumberMissing);
  return boot->second;
}

// Builds the whole reverse index for one lookup; use one converter for a series of numbers.
std::int32_t to_boot_number(std::int32_t number, const WordIndex& index,
                            const BootFileTable& boot_table) {
  return BootNumberConverter(index, boot_table).convert(number);
}

std::map<std::int32_t, std::int32_t> build_extension_value_table(
    std::int32_t extension_id, const ExtensionRegistry& registry, const BootFileTable& boot_table) {
  const std::string& key = registry.extension_key(extension_id);
  if (registry.rule_tokens.count(key) == 0) throw RunError::internal(InternalError::kExtensionNotExpanded);
  auto values = registry.word_values.find(key);
  if (values == registry.word_values.end()) throw RunError::internal(InternalError::kValueWordMissing);
  std::map<std::int32_t, std::int32_t> table;
  for (const auto& [word, value] : values->second) {
    auto boot = boot_table.find(word);
    if (boot == boot_table.end()) throw RunError::internal(InternalError::kValueWordMissing);
    // Words that share a boot number share one entry, and the last one visited sets its value, so
    // the table can be smaller than the word list.
    table[boot->second] = value;
  }
  return table;
}

void write_command_file(const OutputLocation& output, const std::string& file_name,
                        const CommandFileSources& sources) {
  const std::string shown_path = output.shown_path(file_name);
  std::ofstream file;
  open_target(file, output.write_path(file_name), shown_path, std::ios::trunc);

  BootFileTable& boot_table = sources.boot_table;
  WordWriter out;
  write_header(out, sources.run.training, sources.magic_line_list.size());
  for (const std::string& magic : sources.magic_line_list) out.put(magic_boot_number(boot_table, magic));
  write_variant_groups(out, sources.magic_words, sources.magic_table, boot_table, sources.magic_line_list);
  // The steps above have entered the missing magic words, so a slot that names one gets 0 here
  // instead of internal error 119.
  const BootNumberConverter converter(sources.index, boot_table);
  const std::vector<ExtensionCommand> extension_commands = write_slots(out, sources.slots, converter);
  write_extension_commands(out, extension_commands, converter);
  write_value_tables(out, extension_commands, sources.registry, boot_table);
  for (std::int32_t code : encode_settings(sources.configuration, sources.settings)) out.put(code);
  out.put(sources.run.fuzzy);

  // The conversions and the settings check are done by now, so a run that they end has put no
  // words into the file.
  file.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
  close_target(file, shown_path);
}

}  // namespace vrz
