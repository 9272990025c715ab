// The possible-options file: everything a configuration may choose from, for
// people and configuration tools. Sections in a fixed order: version, the nine
// settings with their words and defaults, the command words, the magic words
// and the language pack's extension keys.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

#include "common/message_sink.h"
#include "config/line_reader.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"

namespace vrz {

// Opens path for writing, replacing what was there, and announces it through
// messages. Throws RunError (status 12) when it cannot be opened.
void open_options_file(const std::string& path, std::ofstream& out, MessageSink& messages);

// "[Version]" with the tool and version, then one section per setting key.
void write_settings_sections(std::ostream& out, const std::string& tool_name,
                             const std::string& version);

// "[" + section_name + "]", then words in order, where each entry of excluded
// takes away the first equal word still listed.
void write_word_section(std::ostream& out, const std::string& section_name,
                        const LineList& words, const LineList& excluded);
void write_word_section(std::ostream& out, const std::string& section_name,
                        const WordList& words, const LineList& excluded);

// The whole file. word_list is after underscore stripping, compound_list the
// entries that the stripping changed. The extension section loads the pack's
// extension table when it has not been loaded yet.
void write_options_file(const std::string& path, const WordList& word_list,
                        const LineList& compound_list, const MagicWordTable& magic_table,
                        ExtensionRegistry& registry, const std::string& tool_name,
                        const std::string& version, MessageSink& messages);

}  // namespace vrz
