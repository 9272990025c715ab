/*
 * Runs the grammar writer once or twice over the same tables, then joins the resulting lines into
 * the grammar text.
 */
#include "grammar/grammar_passes.h"

#include "common/run_error.h"

namespace vrz {

GeneratedGrammar generate_grammar(const GrammarInputs& inputs, const GrammarOptions& options) {
  GeneratedGrammar generated;
  GrammarTables& tables = generated.tables;
  write_grammar(inputs, options, tables);
  if (!tables.conflict_words.empty()) {
    // conflict_words survives this clearing and tells the second pass which variants to leave out.
    tables.clear_pass_outputs();
    inputs.settings.clear_recognition_lines();
    write_grammar(inputs, options, tables);
    if (!tables.conflict_words.empty()) throw RunError::error(ExitStatus::kMagicWordAsCommand, "Magic word cannot be used for a command.");
  }
  for (std::size_t i = 0; i < tables.grammar_lines.size(); ++i) {
    if (i) generated.text += "\n";
    generated.text += tables.grammar_lines[i];
  }
  return generated;
}

}  // namespace vrz
