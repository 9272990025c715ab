#include "grammar/command_model.h"

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

#include "config/config_lookup.h"
#include "common/run_error.h"

namespace vrz {
namespace {

void add_command_word(CommandContext& context, const std::string& line, const std::string& word,
                      std::vector<std::int32_t>& entry) {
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

std::string build_command(CommandContext& context, std::int32_t number,
                          const std::string& section_marker, WordSequence& sequence) {
  const std::string key = section_marker + boost::lexical_cast<std::string>(number) + ":";
  const LineRange section = find_command_section(context.config_lines, key);
  if (section.begin >= section.end) {
    context.slot_table.emplace_back();
    return "";
  }
  std::string alternative;
  const boost::char_separator<char> blanks(" ");
  for (std::size_t i = section.begin; i < section.end; ++i) {
    const std::string& line = context.config_lines[i];
    context.slot_table.emplace_back();
    for (const std::string& word : boost::tokenizer<boost::char_separator<char>>(line, blanks)) {
      add_command_word(context, line, word, context.slot_table.back());
      sequence.push_back(word);
    }
    alternative += "      " + line + (i + 1 == section.end ? " |" : " |\n");
  }
  if (section.end - section.begin >= 2) throw RunError::error(ExitStatus::kCommandSectionLines, "Too many slots for " + key);
  context.settings.add_command_line(alternative.substr(0, alternative.size() - 1));
  return alternative;
}

}  // namespace vrz
