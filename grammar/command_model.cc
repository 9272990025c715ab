/*
 * Turns one command section into grammar text, slot numbers and a word sequence in one pass over
 * its lines. add_command_word numbers each word from the vocabulary or has the registry expand it
 * as an extension. Word index, counter and slot table carry over between calls, so commands must
 * be built in ascending order for entry k to belong to command k + 1.
 */
#include "grammar/command_model.h"

#include <boost/lexical_cast.hpp>

#include "common/run_error.h"

namespace vrz {
namespace {

void add_command_word(CommandContext& context, const std::string& line, const std::string& word,
                      std::vector<std::int32_t>& entry) {
  // Counts stored numbers, not words, and is checked before the lookup. A word that is neither in
  // the vocabulary nor an extension stores nothing and uses up no place.
  if (entry.size() == kMaxCommandWords) {
    throw RunError::error(ExitStatus::kCommandTooLong, "Too long word-sequence (Max " + boost::lexical_cast<std::string>(kMaxCommandWords) +
                        " words):  " + line);
  }
  if (is_in_vocabulary(word, context.vocabulary, nullptr) == 0) {
    entry.push_back(number_word(context.word_index, word, context.next_word_number));
    return;
  }
  std::optional<std::int32_t> id =
      context.registry.find_extension_word(context.vocabulary, context.word_index, word,
                                           context.next_word_number, context.extension_rule_lines);
  if (id) entry.push_back(*id);
}

}  // namespace

std::string build_command(CommandContext& context, std::int32_t number, WordSequence& sequence) {
  const CommandSection* section = context.configuration.command_section(static_cast<std::size_t>(number));
  if (section == nullptr || section->empty()) {
    // An absent command still takes an entry, which keeps later commands at their index.
    context.slot_table.emplace_back();
    return "";
  }
  std::string alternative;
  for (std::size_t k = 0; k < section->line_count(); ++k) {
    const std::string& line = context.configuration.line(section->begin + k);
    context.slot_table.emplace_back();
    for (const std::string& word : command_words(line)) {
      add_command_word(context, line, word, context.slot_table.back());
      sequence.push_back(word);
    }
    alternative += "      " + line + (k + 1 == section->line_count() ? " |" : " |\n");
  }
  if (section->line_count() >= 2) {
    throw RunError::error(ExitStatus::kCommandSectionLines, "Too many slots for " + section->key);
  }
  context.settings.add_command_line(alternative.substr(0, alternative.size() - 1));
  return alternative;
}

}  // namespace vrz
