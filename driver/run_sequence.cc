#include "driver/run_sequence.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

#include "common/run_error.h"
#include "config/line_reader.h"
#include "config/settings_table.h"
#include "driver/command_line.h"
#include "driver/diagnostics.h"
#include "driver/front_end_steps.h"
#include "driver/run_context.h"
#include "driver/run_notes.h"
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

// The lists the driver hands from stage to stage during one run.
struct RunLists {
  ConsoleSink console;  // warnings and progress lines of the stages
  LineList compound_list;
  std::optional<std::string> config_text;  // as read, for the configuration checker
  NumberedLines config;
  SettingsTable settings;
  MagicWordTable magic_words;
  Vocabulary vocabulary;  // the word list, after strip_underscores
  std::optional<ExtensionRegistry> extensions;  // its table is loaded on first need
  GrammarTables grammar;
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

void read_language_inputs(RunContext& context, RunLists& lists) {
  if (context.source_dir.empty()) {
    throw RunError::error(ExitStatus::kSourceMissing,
                          "Source path (option -d) is missing, but is mandatory for this operation");
  }
  read_word_material(context.source_dir, context.word_list_path, lists.vocabulary,
                     lists.compound_list, lists.magic_words);
  lists.extensions.emplace(context.source_dir);
}

// Both generation passes; the grammar text for the compiler.
void generate_grammar_text(RunContext& context, RunLists& lists) {
  GrammarOptions options = grammar_options(context);
  GrammarInputs inputs{lists.config.lines, lists.vocabulary, lists.magic_words, *lists.extensions,
                       lists.settings, lists.console};
  context.grammar_text = generate_grammar(inputs, options, lists.grammar);
  context.stabilizer = options.stabilizer;
  context.magic_line_list = lists.grammar.magic_line_list;
  const std::vector<std::string> stabilizers =
      context.stabilizer ? stabilizer_word_list() : std::vector<std::string>();
  lists.written = written_configuration(lists.config, lists.vocabulary, *lists.extensions,
                                        {context.magic_line_list, lists.magic_words, context.fuzzy},
                                        stabilizers);
}

// The configuration is read once, as a pipe allows, and kept for the
// checker's report on a failed run.
void read_configuration(const RunContext& context, RunLists& lists) {
  lists.config_text = read_text_input(context.config_path, InputFile::kRequired);
  lists.config = read_numbered_lines(*lists.config_text, ContinuationFaults::kEndRun);
}

// With --grammar, the grammar text is also saved for the user.
void save_grammar_text(const RunContext& context) {
  if (!context.grammar_requested) return;
  std::ofstream out(context.grammar_name, std::ios::binary | std::ios::trunc);
  out << context.grammar_text << "\n";
  out.close();
  if (!out) {
    throw RunError::error(ExitStatus::kCannotWrite, "File : \"" + context.grammar_name + " \" can not be written");
  }
}

// The possible-options file (-u). Returns true when the run ends there.
bool write_possible_options(const RunContext& context, RunLists& lists) {
  if (context.options_file_path.empty()) return false;
  write_options_file(context.options_file_path, lists.vocabulary.words(), lists.compound_list,
                     lists.magic_words, *lists.extensions, context.tool_name, context.version,
                     lists.console);
  print_closing_line(std::cout, context);
  return !context.config_given;
}

// The network compiler writes its files into the staging directory;
// it prints its own lines, and its failure ends the run with status 1.
void compile_recognition_network(const RunContext& context, const OutputLocation& output,
                                 RunLists& lists) {
  netcomp::CompileOptions options;
  options.output_dir = output.write_dir;
  options.language_dir = context.source_dir;
  options.byte_order = 1;                    // low byte first, as the device reads
  options.normalisation = netcomp::NormalisationSwitches{0, 0};
  options.mode_flags = 2;                    // the pack's own pronunciation lexicon
  const netcomp::CompileResult result = netcomp::compile_network(options, context.grammar_text, lists.console);
  if (result.failure == netcomp::CompileFailure::kOutOfMemory) throw std::bad_alloc();
  if (result.succeeded()) return;
  lists.grammar_rejected = result.failure == netcomp::CompileFailure::kGrammar;
  // The compiler has printed its own line.
  throw RunError::already_reported(ExitStatus::kCompilerFailed);
}

// The package must hold what the configuration says before it is published.
void prove_staged_package(const OutputLocation& output, const RunLists& lists) {
  if (auto failure = proof::self_check(output.write_dir, lists.written)) {
    throw RunError::error(ExitStatus::kWrongPackage, *failure);
  }
}

// The words of the package (silence and rule names aside) and the
// fuzzy value as the user gave it.
void print_word_count(const RunContext& context, const RunLists& lists) {
  std::int64_t words = 0;
  for (const auto& entry : lists.grammar.word_index) {
    if (entry.first.find('_') == std::string::npos) ++words;
  }
  std::cout << "\n" << " " << words - context.user_fuzzy << " words used."
            << "\n" << " Fuzzy parameter: " << context.user_fuzzy << std::flush;
}

// The package, with every file staged until the run has succeeded.
void write_package(const RunContext& context, RunLists& lists) {
  lists.package = RunLists::PackageStage::kStaged;
  StagedOutput staged(context.output_dir);
  const OutputLocation& output = staged.location();
  compile_recognition_network(context, output, lists);

  BootFileTable boot_table;
  read_boot_file_table(output.write_dir, boot_table);
  write_command_file(output, std::string(kCommandFile),
                     {lists.grammar.magic_words, lists.magic_words, lists.grammar.word_index,
                      boot_table, lists.grammar.slot_table, lists.config.lines,
                      context.magic_line_list, *lists.extensions, lists.settings,
                      {false, context.fuzzy}});
  prove_staged_package(output, lists);
  print_word_count(context, lists);
  write_output_package(context.source_dir, output, lists.settings,
                       {context.tool_name, context.version, context.user_fuzzy});
  lists.package = RunLists::PackageStage::kPublishing;
  staged.publish();
}

// The configuration checker's options for this run's pack, word list, fuzzy
// value and optimizer.
lint::LintOptions lint_options(const RunContext& context) {
  return {context.source_dir, context.word_list_path, context.fuzzy,
          context.optimizer_off ? lint::Optimizer::kOff : lint::Optimizer::kOn};
}

// A run without the optimizer compiles commands that repeat another's
// words; the user learns on the error stream which one the recognizer
// reports, in the checker's words.
void warn_of_repeated_commands(const RunContext& context, const RunLists& lists) {
  if (!context.optimizer_off) return;
  std::vector<lint::Command> commands;
  for (const proof::WrittenCommand& written : lists.written.commands) {
    lint::Command command{written.slot + 1, written.line, {}};
    for (const proof::WrittenItem& item : written.items) command.words.push_back(item.word);
    commands.push_back(std::move(command));
  }
  for (const lint::LintProblem& problem : lint::repeated_command_problems(commands, lint::Optimizer::kOff)) {
    std::cerr << lint::format_lint_problem(context.config_path, problem);
  }
  std::cerr << std::flush;
}

// A run that fails because of its configuration also lists every error the
// configuration checker finds there, on the error stream, so that the user
// can mend them all at once.
void report_configuration_errors(const RunContext& context, RunLists& lists) {
  if (!lists.config_text) return;
  const lint::LintOptions options = lint_options(context);
  try {
    // The run is over: its copy of the lines is given back first.
    lists.config = NumberedLines();
    const lint::LintResult result = lint::lint_configuration_text(std::move(*lists.config_text), options);
    std::cerr << lint::format_lint_errors(context.config_path, result, options, kMostErrorsListed)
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
void add_failure_notes(const RunContext& context, const RunLists& lists, const RunError* error) {
  try {
    if (error != nullptr && error->kind() == RunError::Kind::kInputMissing) {
      std::cerr << missing_pack_file_note(error->message(), context.source_dir);
    }
    if (lists.package == RunLists::PackageStage::kStaged) {
      std::cerr << output_path_note(context.output_dir) << nothing_published_note(context.output_dir);
    }
  } catch (const std::bad_alloc&) {
    // A run out of memory has said so; the notes are left out.
  }
  std::cerr << std::flush;
}

int run_stages(RunContext& context, RunLists& lists) {
  print_warranty(std::cout);
  read_language_inputs(context, lists);
  if (write_possible_options(context, lists)) return exit_code(ExitStatus::kSuccess);
  read_configuration(context, lists);
  generate_grammar_text(context, lists);
  // Nothing after the grammar asks for the word list: its memory is given
  // back before the network compiler loads the dictionary.
  lists.vocabulary = Vocabulary();
  save_grammar_text(context);
  write_package(context, lists);
  print_closing_line(std::cout, context);
  warn_of_repeated_commands(context, lists);
  // Last, so that on a terminal the note does not run on from the summary's
  // "Fuzzy parameter" line, which ends without a line feed.
  if (!context.fuzzy_given) std::cerr << default_fuzzy_note(context.fuzzy) << std::flush;
  return exit_code(ExitStatus::kSuccess);
}

// The stages with the lists they share; what ends the run is reported here,
// once every list and the staging directory have been given back.
int run_reading_lists(RunContext& context) {
  RunLists lists;
  try {
    return run_stages(context, lists);
  } catch (const RunError& error) {
    // The staging directory is gone by now, as the run's lists soon are.
    const int status = print_run_error(error);
    if (configuration_failed(status) || lists.grammar_rejected) report_configuration_errors(context, lists);
    add_failure_notes(context, lists, &error);
    return status;
  } catch (const std::bad_alloc&) {
    // The staging directory is gone by now, as on any failure.
    std::cout << std::flush;
    std::cerr << "Out of memory" << std::endl;
    add_failure_notes(context, lists, nullptr);
    return exit_code(ExitStatus::kCompilerFailed);
  }
}

}  // namespace

int run_voderurodazeze(int argc, const char* const* argv) {
  RunContext context;
  try {
    context.version += " (Linux Version)";
    print_banner(std::cout, context);
    CommandLineRequest request;
    try {
      request = parse_command_line(argc, argv, context);
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n" << " EC:" << exit_code(ExitStatus::kBadCommandLine) << std::flush;
      std::cerr << command_line_note(e) << std::flush;
      return exit_code(ExitStatus::kBadCommandLine);
    }
    if (request.show_usage) {
      print_usage(std::cout, context, request.show_help);
      return exit_code(ExitStatus::kSuccess);
    }
    return run_reading_lists(context);
  } catch (const RunError& error) {
    return print_run_error(error);
  }
}

}  // namespace vrz
