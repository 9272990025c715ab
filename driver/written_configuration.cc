#include "driver/written_configuration.h"

#include <algorithm>

#include <boost/tokenizer.hpp>

#include "config/config_lookup.h"
#include "config/config_syntax.h"
#include "vocab/magic_word_variants.h"

namespace vrz {
namespace {

std::size_t line_number(const NumberedLines& config, std::size_t index) {
  return index < config.line_numbers.size() ? config.line_numbers[index] : 0;
}

// A vocabulary word is never taken for an extension key, as in the grammar.
proof::WrittenItem written_item(const std::string& word, const Vocabulary& vocabulary,
                                ExtensionRegistry& extensions) {
  proof::WrittenItem item{word, std::nullopt};
  if (vocabulary.contains(word)) return item;
  if (std::optional<std::int32_t> id = extensions.extension_id(word)) {
    item.extension_id = static_cast<std::uint16_t>(*id);
  }
  return item;
}

std::vector<proof::WrittenCommand> written_commands(const NumberedLines& config,
                                                    const Vocabulary& vocabulary,
                                                    ExtensionRegistry& extensions) {
  const LineList& lines = config.lines;
  std::vector<proof::WrittenCommand> commands;
  const boost::char_separator<char> blanks(" ");
  for (std::size_t number = 1; number <= kCommandKeys; ++number) {
    const std::string key = command_key(number);
    const std::size_t key_line = find_line(lines, 0, key);
    if (key_line == lines.size()) continue;
    const std::size_t again = find_line(lines, key_line + 1, key);
    const LineRange section = find_command_section(lines, key);
    const bool has_words = section.begin < section.end;
    if (!has_words && again == lines.size()) continue;
    proof::WrittenCommand command{key, number - 1,
                                  line_number(config, has_words ? section.begin : key_line), {}, 0};
    if (again != lines.size()) command.repeated_key_line = line_number(config, again);
    if (has_words) {
      for (const std::string& word : boost::tokenizer<boost::char_separator<char>>(lines[section.begin], blanks)) {
        command.items.push_back(written_item(word, vocabulary, extensions));
      }
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

std::vector<proof::WrittenMagicWord> written_magic_words(const NumberedLines& config,
                                                         const WrittenMagicWords& magic) {
  const LineList& lines = config.lines;
  const std::size_t marker = find_line(lines, 0, std::string(kMagicMarker));
  std::vector<proof::WrittenMagicWord> magic_words;
  for (const std::string& word : magic.magic_line_list) {
    std::size_t at = marker + 1;
    while (at < lines.size() && lines[at] != word) ++at;
    const auto entry = magic.table.find(word);
    std::vector<std::string> variants;
    if (entry != magic.table.end()) variants = fuzzy_variants(entry->second, magic.fuzzy);
    std::reverse(variants.begin(), variants.end());  // the table's order
    magic_words.push_back({word, line_number(config, at), std::move(variants)});
  }
  return magic_words;
}

}  // namespace

proof::SelfCheckInput written_configuration(const NumberedLines& config, const Vocabulary& vocabulary,
                                            ExtensionRegistry& extensions, const WrittenMagicWords& magic,
                                            const std::vector<std::string>& stabilizer_words) {
  return {stabilizer_words, written_magic_words(config, magic),
          written_commands(config, vocabulary, extensions)};
}

}  // namespace vrz
