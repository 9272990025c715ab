// The command and settings file "boot5521.bin": which of the network's words
// are magic words and their variants, the words of the 40 command slots, the
// commands that hold an extension with the values of its words, the nine
// settings codes and the fuzzy value. Words appear only as boot numbers, the
// positions of their lines in the network's word file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/settings_table.h"
#include "grammar/command_model.h"
#include "package/boot_file_table.h"
#include "package/output_location.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/word_index.h"

namespace vrz {

// Turns the front end's word numbers into boot numbers. The reverse index is
// built once, so a conversion costs a lookup, not a walk over the words.
class BootNumberConverter {
 public:
  BootNumberConverter(const WordIndex& index, const BootFileTable& boot_table);

  // Extension IDs (256 and up) stay as they are; otherwise the boot number of
  // the first word in key order with that number. Internal error 119 when
  // there is no such word or the network lacks it.
  std::int32_t convert(std::int32_t number) const;

 private:
  std::map<std::int32_t, const std::string*> word_of_number_;
  const BootFileTable& boot_table_;
};

std::int32_t to_boot_number(std::int32_t number, const WordIndex& index,
                            const BootFileTable& boot_table);

// Boot number to value of every value word of an expanded extension.
// Internal errors 115 (unknown ID), 114 and 116 (not expanded), 116 (a value
// word the network lacks).
std::map<std::int32_t, std::int32_t> build_extension_value_table(
    std::int32_t extension_id, const ExtensionRegistry& registry, const BootFileTable& boot_table);

// What the file is made from besides the run's grammar tables.
struct CommandFileSettings {
  bool training = false;
  std::int32_t fuzzy = 3;
};

// What the command and settings file is made from: the run's grammar tables,
// the pack's magic-word table and extensions, the network's word positions
// and the configuration.
struct CommandFileSources {
  const std::vector<std::string>& magic_words;      // the entry rule's words
  const MagicWordTable& magic_table;
  const WordIndex& index;
  BootFileTable& boot_table;                        // gains 0 for entry words it lacks
  const CommandSlotTable& slots;
  const Configuration& configuration;
  const std::vector<std::string>& magic_line_list;  // accepted magic words in order
  const ExtensionRegistry& registry;
  SettingsTable& settings;
  CommandFileSettings run;
};

// Writes output/file_name. Magic words and kept variants that the boot table
// lacks are entered there with 0. Ends the run with error 10 when the file
// cannot be written, error 11 from the settings check, or internal errors
// 100, 102, 114, 115, 116 and 119.
void write_command_file(const OutputLocation& output, const std::string& file_name,
                        const CommandFileSources& sources);

}  // namespace vrz
