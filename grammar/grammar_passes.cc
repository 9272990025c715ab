#include "grammar/grammar_passes.h"

#include "common/run_error.h"

namespace vrz {

std::string generate_grammar(const GrammarInputs& inputs, GrammarOptions& options,
                             GrammarTables& tables) {
  write_grammar(inputs, options, tables);
  if (!tables.conflict_words.empty()) {
    tables.clear_pass_outputs();
    inputs.settings.clear_recognition_lines();
    write_grammar(inputs, options, tables);
    if (!tables.conflict_words.empty()) throw RunError::error(ExitStatus::kMagicWordAsCommand, "Magic word cannot be used for a command.");
  }
  std::string text;
  for (std::size_t i = 0; i < tables.grammar_lines.size(); ++i) {
    if (i) text += "\n";
    text += tables.grammar_lines[i];
  }
  return text;
}

}  // namespace vrz
