#include "driver/run_sequence.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

#include "common/run_error.h"
#include "config/configuration.h"
#include "config/line_reader.h"
#include "config/settings_table.h"
#include "driver/command_line.h"
#include "driver/diagnostics.h"
#include "driver/front_end_steps.h"
#include "driver/run_notes.h"
#include "driver/run_request.h"
#include "driver/written_configuration.h"
#include "grammar/grammar_passes.h"
#include "lint/config_lint.h"
#include "lint/repeated_commands.h"
#include "netcomp/compile_network.h"
#include "options/options_file.h"
#include "package/boot_file_table.h"
#include "package/command_file.h"
#include "package/output_package.h"
#include "package/staged_output.h"
#include "proof/self_check.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/pack_file_names.h"
#include "vocab/vocabulary.h"

namespace vrz {
namespace {

// What the stages of one run make, handed from stage to stage.
struct RunLists {
  ConsoleSink console;  // warnings and progress lines of the stages
  LineList compound_list;
  std::optional<std::string> config_text;  // as read, for the configuration checker
  std::optional<Configuration> configuration;
  SettingsTable settings;
  MagicWordTable magic_words;
  Vocabulary vocabulary;  // the word list, after strip_underscores
  std::optional<ExtensionRegistry> extensions;  // its table is loaded on first need
  GeneratedGrammar grammar;       // the grammar text and the tables of its last pass
  proof::SelfCheckInput written;  // what the package must hold, from the configuration
  bool grammar_rejected = false;  // the network compiler found words it cannot pronounce
  // How far the package got: a run that fails before it publishes leaves
  // the output as it was; one that fails while publishing may not.
  enum class PackageStage { kNotBegun, kStaged, kPublishing } package = PackageStage::kNotBegun;
};

// The errors that the configuration causes, and for which the checker can
// tell the user more: the compiler's rejection of the grammar besides.
bool configuration_failed(int exit_status) {
  switch (static_cast<ExitStatus>(exit_status)) {
    case ExitStatus::kBadContinuation:
    case ExitStatus::kMagicWordSection:
    case ExitStatus::kNoCommand:
    case ExitStatus::kCommandTooLong:
    case ExitStatus::kCommandSectionLines:
    case ExitStatus::kUnknownKeyOrValue:
    case ExitStatus::kDuplicateCommand:
    case ExitStatus::kTooManyWords:
    case ExitStatus::kUnknownMagicWord:
    case ExitStatus::kMalformedPackFile:
    case ExitStatus::kExtensionWordsMissing:
    case ExitStatus::kMagicWordAsCommand:
    case ExitStatus::kWrongPackage:
      return true;
    default:
      return false;
  }
}

constexpr std::size_t kMostErrorsListed = 10;

void read_language_inputs(const RunRequest& run, RunLists& lists) {
  if (run.source_dir.empty()) {
    throw RunError::error(ExitStatus::kSourceMissing,
                          "Source path (option -d) is missing, but is mandatory for this operation");
  }
  read_word_material(run.source_dir, run.word_list_path, lists.vocabulary, lists.compound_list,
                     lists.magic_words);
  lists.extensions.emplace(run.source_dir);
}

// Both generation passes; the grammar text for the compiler, and what the
// package must hold for the proof.
void generate_grammar_text(const RunRequest& run, RunLists& lists) {
  const GrammarInputs inputs{*lists.configuration, lists.vocabulary, lists.magic_words,
                             *lists.extensions,    lists.settings,   lists.console};
  lists.grammar = generate_grammar(inputs, grammar_options(run));
  const GrammarTables& tables = lists.grammar.tables;
  const std::vector<std::string> stabilizers =
      tables.stabilizer ? stabilizer_word_list() : std::vector<std::string>();
  lists.written = written_configuration(*lists.configuration, lists.vocabulary, *lists.extensions,
                                        {tables.magic_line_list, lists.magic_words, run.fuzzy()},
                                        stabilizers);
}

// The configuration is read once, as a pipe allows, and kept for the
// checker's report on a failed run.
void read_configuration(const RunRequest& run, RunLists& lists) {
  lists.config_text = read_text_input(run.config_path, InputFile::kRequired);
  lists.configuration.emplace(read_numbered_lines(*lists.config_text, ContinuationFaults::kEndRun));
}

// With --grammar, the grammar text is also saved for the user.
void save_grammar_text(const RunRequest& run, const RunLists& lists) {
  if (!run.grammar_path) return;
  std::ofstream out(*run.grammar_path, std::ios::binary | std::ios::trunc);
  out << lists.grammar.text << "\n";
  out.close();
  if (!out) {
    throw RunError::error(ExitStatus::kCannotWrite, "File : \"" + *run.grammar_path + " \" can not be written");
  }
}

// The possible-options file (-u). Returns true when the run ends there.
bool write_possible_options(const RunRequest& run, RunLists& lists) {
  if (run.options_file_path.empty()) return false;
  write_options_file(run.options_file_path, lists.vocabulary.words(), lists.compound_list,
                     lists.magic_words, *lists.extensions, kToolName, std::string(kBannerVersion),
                     lists.console);
  print_closing_line(std::cout);
  return !run.config_given;
}

// The network compiler writes its files into the staging directory;
// it prints its own lines, and its failure ends the run with status 1.
void compile_recognition_network(const RunRequest& run, const OutputLocation& output,
                                 RunLists& lists) {
  netcomp::CompileOptions options;
  options.output_dir = output.write_dir;
  options.language_dir = run.source_dir;
  options.expansion.source = language::PronunciationSource::kPackLexicon;
  options.byte_order = Endian::kLittle;     // as the device reads
  options.byte_vectors = netcomp::ByteVectors{};  // 16-bit means and variances
  const netcomp::CompileResult result = netcomp::compile_network(options, lists.grammar.text, lists.console);
  if (result.failure == netcomp::CompileFailure::kOutOfMemory) throw std::bad_alloc();
  if (result.succeeded()) return;
  lists.grammar_rejected = result.failure == netcomp::CompileFailure::kGrammar;
  // The compiler has printed its own line.
  throw RunError::already_reported(ExitStatus::kCompilerFailed);
}

// The package must hold what the configuration says before it is published.
void prove_staged_package(const OutputLocation& output, const RunLists& lists) {
  if (auto failure = proof::self_check(output.write_dir, lists.written)) {
    throw RunError::error(ExitStatus::kWrongPackage, failure->message);
  }
}

// The words the report counts as the user's: the grammar's words (silence
// and rule names aside) less the fuzzy value as the user gave it, which
// stands for the magic-word variants that value adds. The count has always
// taken off the value once, not the variants actually added (fewer where a
// variant list ends, more for a second magic word or at the default), and
// the device's users know it so.
std::int64_t words_used(const WordIndex& grammar_words, std::int32_t user_fuzzy) {
  std::int64_t words = 0;
  for (const auto& entry : grammar_words) {
    if (entry.first.find('_') == std::string::npos) ++words;
  }
  return words - user_fuzzy;
}

void print_word_count(const RunRequest& run, const RunLists& lists) {
  std::cout << "\n" << " " << words_used(lists.grammar.tables.word_index, run.user_fuzzy())
            << " words used." << "\n" << " Fuzzy parameter: " << run.user_fuzzy() << std::flush;
}

// The package, with every file staged until the run has succeeded.
void write_package(const RunRequest& run, RunLists& lists) {
  lists.package = RunLists::PackageStage::kStaged;
  StagedOutput staged(run.output_dir);
  const OutputLocation& output = staged.location();
  compile_recognition_network(run, output, lists);

  BootFileTable boot_table;
  read_boot_file_table(output.write_dir, boot_table);
  const GrammarTables& tables = lists.grammar.tables;
  write_command_file(output, std::string(kCommandFile),
                     {.magic_words = tables.magic_words,
                      .magic_table = lists.magic_words,
                      .index = tables.word_index,
                      .boot_table = boot_table,
                      .slots = tables.slot_table,
                      .configuration = *lists.configuration,
                      .magic_line_list = tables.magic_line_list,
                      .registry = *lists.extensions,
                      .settings = lists.settings,
                      .run = {.training = false, .fuzzy = run.fuzzy()}});
  prove_staged_package(output, lists);
  print_word_count(run, lists);
  write_output_package(run.source_dir, output, lists.settings,
                       {kToolName, std::string(kBannerVersion), run.user_fuzzy()});
  lists.package = RunLists::PackageStage::kPublishing;
  staged.publish();
}

// The configuration checker's options for this run's pack, word list, fuzzy
// value and optimizer.
lint::LintOptions lint_options(const RunRequest& run) {
  return {run.source_dir, run.word_list_path, run.fuzzy(),
          run.optimizer ? lint::Optimizer::kOn : lint::Optimizer::kOff};
}

// A run without the optimizer compiles commands that repeat another's
// words; the user learns on the error stream which one the recognizer
// reports, in the checker's words.
void warn_of_repeated_commands(const RunRequest& run, const RunLists& lists) {
  if (run.optimizer) return;
  std::vector<lint::Command> commands;
  for (const proof::WrittenCommand& written : lists.written.commands) {
    lint::Command command{written.slot + 1, written.line, {}};
    for (const proof::WrittenItem& item : written.items) command.words.push_back(item.word);
    commands.push_back(std::move(command));
  }
  for (const lint::LintProblem& problem : lint::repeated_command_problems(commands, lint::Optimizer::kOff)) {
    std::cerr << lint::format_lint_problem(run.config_path, problem);
  }
  std::cerr << std::flush;
}

// A run that fails because of its configuration also lists every error the
// configuration checker finds there, on the error stream, so that the user
// can mend them all at once.
void report_configuration_errors(const RunRequest& run, RunLists& lists) {
  if (!lists.config_text) return;
  const lint::LintOptions options = lint_options(run);
  try {
    // The run is over: its copy of the lines is given back first.
    lists.configuration.reset();
    const lint::LintResult result = lint::lint_configuration_text(std::move(*lists.config_text), options);
    std::cerr << lint::format_lint_errors(run.config_path, result, options, kMostErrorsListed)
              << std::flush;
  } catch (const std::bad_alloc&) {
    // The run has said why it ended; the longer list is left to the checker.
  }
}

// After the error and the checker's list, the last lines of a failed run on
// standard error: what a missing pack file says about the -d directory, and
// once the package was begun, that nothing of it was published (the network
// compiler's success line may have read otherwise). A run that failed while
// moving its files into place has said which one it could not write.
void add_failure_notes(const RunRequest& run, const RunLists& lists, const RunError* error) {
  try {
    if (error != nullptr && error->kind() == RunError::Kind::kInputMissing) {
      std::cerr << missing_pack_file_note(error->message(), run.source_dir);
    }
    if (lists.package == RunLists::PackageStage::kStaged) {
      std::cerr << output_path_note(run.output_dir) << nothing_published_note(run.output_dir);
    }
  } catch (const std::bad_alloc&) {
    // A run out of memory has said so; the notes are left out.
  }
  std::cerr << std::flush;
}

int run_stages(const RunRequest& run, RunLists& lists) {
  print_warranty(std::cout);
  read_language_inputs(run, lists);
  if (write_possible_options(run, lists)) return exit_code(ExitStatus::kSuccess);
  read_configuration(run, lists);
  generate_grammar_text(run, lists);
  // Nothing after the grammar asks for the word list: its memory is given
  // back before the network compiler loads the dictionary.
  lists.vocabulary = Vocabulary();
  save_grammar_text(run, lists);
  write_package(run, lists);
  print_closing_line(std::cout);
  warn_of_repeated_commands(run, lists);
  // Last, so that on a terminal the note does not run on from the summary's
  // "Fuzzy parameter" line, which ends without a line feed.
  if (!run.fuzzy_given) std::cerr << default_fuzzy_note(run.fuzzy()) << std::flush;
  return exit_code(ExitStatus::kSuccess);
}

// The stages with the lists they share; what ends the run is reported here,
// once every list and the staging directory have been given back.
int run_reading_lists(const RunRequest& run) {
  RunLists lists;
  try {
    return run_stages(run, lists);
  } catch (const RunError& error) {
    // The staging directory is gone by now, as the run's lists soon are.
    const int status = print_run_error(error);
    if (configuration_failed(status) || lists.grammar_rejected) report_configuration_errors(run, lists);
    add_failure_notes(run, lists, &error);
    return status;
  } catch (const std::bad_alloc&) {
    // The staging directory is gone by now, as on any failure.
    std::cout << std::flush;
    std::cerr << "Out of memory" << std::endl;
    add_failure_notes(run, lists, nullptr);
    return exit_code(ExitStatus::kCompilerFailed);
  }
}

}  // namespace

int run_voderurodazeze(int argc, const char* const* argv) {
  try {
    print_banner(std::cout);
    CommandLineRequest request;
    try {
      request = parse_command_line(argc, argv);
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n" << " EC:" << exit_code(ExitStatus::kBadCommandLine) << std::flush;
      std::cerr << command_line_note(e) << std::flush;
      return exit_code(ExitStatus::kBadCommandLine);
    }
    if (request.show_usage) {
      print_usage(std::cout, request.show_help);
      return exit_code(ExitStatus::kSuccess);
    }
    return run_reading_lists(request.run);
  } catch (const RunError& error) {
    return print_run_error(error);
  }
}

}  // namespace vrz
