/*
 * Turns the parsed configuration into the record that the staged package is checked against:
 * stabilizer words, magic words with their variants, and commands with their items. It takes the
 * magic words that the grammar's last pass settled on, so it runs after grammar generation, and it
 * needs the vocabulary still filled, so it runs before the word list is given back.
 */
#include "driver/written_configuration.h"

#include <algorithm>

#include "vocab/magic_word_variants.h"

namespace vrz {
namespace {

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

std::vector<proof::WrittenCommand> written_commands(const Configuration& configuration,
                                                    const Vocabulary& vocabulary,
                                                    ExtensionRegistry& extensions) {
  std::vector<proof::WrittenCommand> commands;
  for (const CommandSection& section : configuration.command_sections()) {
    // An empty section is dropped unless its key was repeated; then it stays, without items, so
    // that the line of the repeated key is still recorded.
    if (section.empty() && !section.repeated_key_line) continue;
    const std::size_t line = section.empty() ? section.key_line : section.begin;
    // Section number 3 becomes slot 2; the warning on repeated commands adds the 1 back.
    proof::WrittenCommand command{section.key, section.number - 1, configuration.line_number(line), {}, 0};
    if (section.repeated_key_line) {
      command.repeated_key_line = configuration.line_number(*section.repeated_key_line);
    }
    if (!section.empty()) {
      // Only the first line of the section supplies the command's words.
      for (const std::string& word : command_words(configuration.line(section.begin))) {
        command.items.push_back(written_item(word, vocabulary, extensions));
      }
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

// Each accepted magic word with the line of the section that first holds it
// and the variants the fuzzy value asks for.
std::vector<proof::WrittenMagicWord> written_magic_words(const Configuration& configuration,
                                                         const WrittenMagicWords& magic) {
  const std::optional<MagicSection>& section = configuration.magic_section();
  std::vector<proof::WrittenMagicWord> magic_words;
  for (const std::string& word : magic.magic_line_list) {
    // The first line equal to the word wins, so a duplicate further down does not change the
    // number. Without a magic section the search starts at the end and the loop does not run.
    std::size_t at = section ? section->begin : configuration.lines().size();
    while (at < configuration.lines().size() && configuration.line(at) != word) ++at;
    const auto entry = magic.table.find(word);
    std::vector<std::string> variants;
    // A word that has no entry in the table is still recorded, with an empty variant list.
    if (entry != magic.table.end()) variants = fuzzy_variants(entry->second, magic.fuzzy);
    std::reverse(variants.begin(), variants.end());  // the table's order
    magic_words.push_back({word, configuration.line_number(at), std::move(variants)});
  }
  return magic_words;
}

}  // namespace

proof::SelfCheckInput written_configuration(const Configuration& configuration, const Vocabulary& vocabulary,
                                            ExtensionRegistry& extensions, const WrittenMagicWords& magic,
                                            const std::vector<std::string>& stabilizer_words) {
  return {stabilizer_words, written_magic_words(configuration, magic),
          written_commands(configuration, vocabulary, extensions)};
}

}  // namespace vrz
