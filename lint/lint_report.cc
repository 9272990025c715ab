// The checker's findings as text: every problem with its line and a verdict
// for the lint command, only the errors for the compiler's error stream.
#include "lint/config_lint.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "vocab/pack_file_names.h"

namespace vrz::lint {

using std::to_string;

std::size_t LintResult::count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), [&](const LintProblem& p) {
    return p.severity == severity;
  }));
}

namespace {

// The lint command line for the same configuration, pack, word list and fuzzy value.
std::string lint_command(const std::string& config_path, const LintOptions& options) {
  std::string command = "voderurodazeze-inspect lint " + config_path + " -d " + options.pack_dir;
  std::string pack_dir = options.pack_dir;
  // The slash goes on a copy that serves only the comparison below: "pack" becomes "pack/", so the
  // pack's own word list is recognized and -w left out. The printed -d keeps the user's spelling.
  if (pack_dir.empty() || pack_dir.back() != '/') pack_dir += '/';
  if (!options.word_list.empty() && options.word_list != pack_dir + kWordListFile) {
    command += " -w " + options.word_list;
  }
  // A default-constructed LintOptions supplies the default, so -z appears only when the user
  // changed the value.
  if (options.fuzzy != LintOptions{}.fuzzy) command += " -z " + to_string(options.fuzzy);
  if (options.optimizer == Optimizer::kOff) command += " -o";
  return command;
}

}  // namespace

std::string format_lint_problem(const std::string& config_path, const LintProblem& problem) {
  std::string line = config_path;
  if (problem.line != 0) line += ":" + to_string(problem.line);
  return line + ": " + (problem.severity == Severity::kError ? "error" : "warning") + ": " +
         problem.message + "\n";
}

std::string format_lint_errors(const std::string& config_path, const LintResult& result,
                               const LintOptions& options, std::size_t limit) {
  if (result.fatal) return "";
  std::string text;
  std::size_t listed = 0;
  for (const LintProblem& problem : result.problems) {
    if (problem.severity != Severity::kError) continue;
    // The comparison uses the count before this error. With limit 2 the first two errors are
    // listed and a third brings the hint instead; exactly two errors give no hint, and limit 0
    // gives the hint alone at the first error.
    if (listed++ == limit) {
      return text + "run '" + lint_command(config_path, options) + "' for the whole list\n";
    }
    text += format_lint_problem(config_path, problem);
  }
  return text;
}

std::string format_lint_result(const std::string& config_path, const LintResult& result) {
  std::ostringstream out;
  // A fatal message replaces the whole report: no problem list, no counts and no verdict.
  if (result.fatal) {
    out << config_path << ": " << *result.fatal << "\n";
    return out.str();
  }
  for (const LintProblem& problem : result.problems) out << format_lint_problem(config_path, problem);
  const std::size_t errors = result.count(Severity::kError);
  const std::size_t warnings = result.count(Severity::kWarning);
  // Only errors decide the verdict, and only a count of 1 takes the singular: "0 errors, 1
  // warning: the configuration will compile".
  out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning: " : " warnings: ")
      << (errors == 0 ? "the configuration will compile" : "the configuration will not compile")
      << "\n";
  return out.str();
}

}  // namespace vrz::lint
