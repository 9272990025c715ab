/*
 * Writes the grammar lines, word numbers and slot table for one pass over the configuration.
 * write_grammar numbers the magic words, their variants and the stabilizer words first, then
 * writes the frame and the commands, with one counter running through it all. Word index and lines
 * are copied before the first command, so that the optimizer can write and number the commands
 * again from that point. conflict_words carries state between passes: empty means a first pass,
 * otherwise it names the one-word commands that collided with the magic part.
 */
#include "grammar/grammar_writer.h"

#include <algorithm>

#include "common/run_error.h"
#include "grammar/grammar_optimizer.h"
#include "vocab/magic_word_variants.h"

namespace vrz {
namespace {

bool holds(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::string join(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i ? separator : "") + words[i];
  return text;
}

// The magic-word section, with its first line noted for the report.
const MagicSection& magic_section(const GrammarInputs& inputs) {
  const Configuration& configuration = inputs.configuration;
  const std::optional<MagicSection>& section = configuration.magic_section();
  if (!section) throw RunError::error(ExitStatus::kMagicWordSection, "Wrong grammar for Magic Word");
  if (section->begin == configuration.lines().size()) {
    throw RunError::error(ExitStatus::kMagicWordSection, "Magic Word is missing");
  }
  // The line is noted before the count is checked, so it is on record even when the run ends here.
  // Up to two magic words pass.
  inputs.settings.add_magic_word_line(configuration.line(section->begin));
  if (section->size() > 2) throw RunError::error(ExitStatus::kMagicWordSection, "Too many Magic Words");
  return *section;
}

// The variants the fuzzy value asks for, less those already accepted and
// those a one-word command takes.
void add_variants(const std::vector<std::string>& variants, const GrammarOptions& options,
                  GrammarTables& tables, std::int32_t& next) {
  for (const std::string& v : fuzzy_variants(variants, options.fuzzy)) {
    // In a second pass conflict_words holds the collisions of the first, so a variant that is also
    // a one-word command gives way to the command. Magic words and stabilizer words are not
    // skipped this way, so their collisions remain and end the run.
    if (holds(tables.magic_words, v) || holds(tables.conflict_words, v)) continue;
    tables.magic_words.push_back(v);
    give_next_number(tables.word_index, v, next);
  }
}

void add_stabilizer_words(const GrammarInputs& inputs, GrammarTables& tables, std::int32_t& next) {
  for (const std::string_view stabilizer : kStabilizerWords) {
    const std::string word(stabilizer);
    if (holds(tables.magic_words, word)) continue;
    if (is_in_vocabulary(word, inputs.vocabulary, nullptr) != 0) continue;
    tables.magic_words.push_back(word);
    give_next_number(tables.word_index, word, next);
    // Stabilizer words join the magic words whatever the flag says; only the exit rule depends on
    // it.
    if (tables.stabilizer) tables.exit_words.push_back(word);
  }
  // The exit rule needs at least one word. Without any, the flag goes off for the rest of the
  // generation, a second pass included.
  if (tables.stabilizer && tables.exit_words.empty()) {
    tables.stabilizer = false;
    inputs.messages.warning(WarningCode::kLimitedPack, " *** Used Lexibank is limited *** ");
  }
}

void add_magic_word(const GrammarInputs& inputs, const GrammarOptions& options, GrammarTables& tables,
                    const std::string& line, std::int32_t& next) {
  auto entry = inputs.magic_table.find(line);
  if (entry == inputs.magic_table.end()) {
    throw RunError::error(ExitStatus::kUnknownMagicWord, ">" + line + "< isnot a valid magic word in your vocab");
  }
  tables.magic_words.push_back(line);
  give_next_number(tables.word_index, line, next);
  if (entry->second.size() <= 5) throw RunError::internal(InternalError::kTooFewVariants);
  tables.magic_line_list.push_back(line);
  add_variants(entry->second, options, tables, next);
  add_stabilizer_words(inputs, tables, next);
}

std::string entry_alternatives(const GrammarInputs& inputs, const GrammarTables& tables) {
  std::vector<std::string> accepted;
  for (const std::string& word : tables.magic_words) {
    // A word missing from the vocabulary is left out of the entry rule but keeps its number and
    // its place in magic_words.
    if (is_in_vocabulary(word, inputs.vocabulary, &inputs.messages) == 0) accepted.push_back(word);
  }
  return join(accepted, " | ");
}

void append_frame(const GrammarInputs& inputs, GrammarTables& tables) {
  tables.grammar_lines.push_back("start( _Entry ).");
  tables.grammar_lines.push_back("_Entry   ---> (" + entry_alternatives(inputs, tables) + " ) | _KO .");
  if (tables.stabilizer) {
    tables.grammar_lines.push_back(std::string(kExitsRule) + " ---> ( " +
                                   join(tables.exit_words, " | ") + " ) .");
  }
  tables.grammar_lines.push_back("_KO   ---> (");
}

// Builds the 40 commands; returns the word sequences of those that exist.
std::vector<WordSequence> build_commands(const GrammarInputs& inputs, GrammarTables& tables,
                                         bool first_pass, std::int32_t& next,
                                         std::vector<std::string>& extension_rule_lines) {
  CommandContext context{inputs.configuration, inputs.vocabulary, tables.word_index, next,
                         tables.slot_table,   inputs.registry,   extension_rule_lines,
                         inputs.settings};
  std::vector<WordSequence> sequences;
  for (std::int32_t n = 1; n <= kCommandCount; ++n) {
    WordSequence sequence;
    std::string text = build_command(context, n, sequence);
    if (text.empty()) continue;
    tables.grammar_lines.push_back(text);
    // The first pass collects one-word commands whether they collide or not, and keep_collisions
    // reduces the list afterwards. A second pass adds nothing, as the list already holds the
    // collisions.
    if (first_pass && sequence.size() == 1) tables.conflict_words.push_back(sequence[0]);
    sequences.push_back(std::move(sequence));
  }
  if (sequences.empty()) {
    throw RunError::error(ExitStatus::kNoCommand, "No command found (at least one __COMMAND section is needed)");
  }
  return sequences;
}

// Keeps the magic words, variants and stabilizer words that are also one-word
// commands, in the order of magic_words.
void keep_collisions(GrammarTables& tables) {
  std::vector<std::string> collisions;
  // When only variants collided, the second pass has left them out of magic_words, so nothing
  // matches here and the list becomes empty.
  for (const std::string& word : tables.magic_words) {
    if (holds(tables.conflict_words, word)) collisions.push_back(word);
  }
  tables.conflict_words = std::move(collisions);
}

}  // namespace

// conflict_words and stabilizer are kept, because the second pass reads both.
void GrammarTables::clear_pass_outputs() {
  grammar_lines.clear();
  word_index.clear();
  slot_table.clear();
  magic_words.clear();
  exit_words.clear();
  magic_line_list.clear();
}

void write_grammar(const GrammarInputs& inputs, const GrammarOptions& options, GrammarTables& tables) {
  const bool first_pass = tables.conflict_words.empty();
  if (first_pass) tables.stabilizer = options.stabilizer;
  // Every pass defines each extension rule that it names.
  inputs.registry.forget_expansions();
  std::int32_t next = 0;
  give_next_number(tables.word_index, "_SIL", next);

  const MagicSection& magic = magic_section(inputs);
  for (std::size_t i = magic.begin; i < magic.end; ++i) {
    add_magic_word(inputs, options, tables, inputs.configuration.line(i), next);
  }
  WordIndex base_index = tables.word_index;
  const std::int32_t base_counter = next;

  append_frame(inputs, tables);
  std::vector<std::string> base_lines = tables.grammar_lines;
  std::vector<std::string> extension_rule_lines;
  std::vector<WordSequence> sequences =
      build_commands(inputs, tables, first_pass, next, extension_rule_lines);
  keep_collisions(tables);

  if (options.optimizer) {
    // The trees expand extension keys again, this time into base_index, so the expansions made by
    // build_commands are forgotten first. The rule lines it collected are kept and appended below.
    inputs.registry.forget_expansions();
    OptimizerInput optimizer{base_index,        tables.word_index, base_lines,
                             tables.slot_table, sequences,         base_counter};
    // The flag is taken from tables, not options: once add_stabilizer_words has turned it off,
    // there is no _EXITS rule for the trees to name.
    optimize_commands(optimizer, {tables.stabilizer, options.state_detection, std::string(kExitsRule)},
                      inputs.registry);
    tables.grammar_lines = std::move(base_lines);
    tables.word_index = std::move(base_index);
  }
  // The last command line gives up its final character for the closing bracket and full stop.
  // After the optimizer that character is the bar, so MUSIK | becomes MUSIK ). This has to happen
  // before the insert, after which the last line may belong to an extension rule.
  std::string& last = tables.grammar_lines.back();
  last.pop_back();
  last += ").";
  tables.grammar_lines.insert(tables.grammar_lines.end(), extension_rule_lines.begin(),
                              extension_rule_lines.end());
}

}  // namespace vrz
