// Reads a configuration against a language pack and reports every problem at
// once, each with its line: what would stop the compiler (errors) and what
// would compile into something other than the user meant (warnings). The
// compiler itself stops at the first problem with its own message; this is
// where a user finds out all of them, with suggestions for misspelt words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrz::lint {

enum class Severity { kError, kWarning };

struct LintProblem {
  std::size_t line = 0;  // physical line from 1; 0 for the file as a whole
  Severity severity = Severity::kError;
  std::string message;
  std::string rule;  // the check that found it: "keys", "commands", "pronunciations", ...
};

// Whether the compiler runs the grammar optimizer (its --disable-optimizer).
enum class Optimizer { kOn, kOff };

struct LintOptions {
  std::string pack_dir;   // the language pack
  std::string word_list;  // empty: the pack's "LRS-41.bin"
  std::int32_t fuzzy = 3;  // as the compiler's --fuzzy
  Optimizer optimizer = Optimizer::kOn;
};

struct LintResult {
  std::optional<std::string> fatal;  // the configuration or the pack cannot be read
  std::vector<LintProblem> problems;  // ordered by line

  std::size_t count(Severity severity) const;
  bool compiles() const { return !fatal && count(Severity::kError) == 0; }
};

LintResult lint_configuration(const std::string& config_path, const LintOptions& options);
// The same for a configuration already read (it may have come from a pipe).
LintResult lint_configuration_text(std::string content, const LintOptions& options);

// One problem as a line: "path:line: warning: message".
std::string format_lint_problem(const std::string& config_path, const LintProblem& problem);

// "path:line: error: message" lines and a closing verdict.
std::string format_lint_result(const std::string& config_path, const LintResult& result);

// Only the errors, at most limit of them, in the same form; when there are
// more, a last line names the lint command that lists them all. Nothing when
// the configuration or the pack cannot be read.
std::string format_lint_errors(const std::string& config_path, const LintResult& result,
                               const LintOptions& options, std::size_t limit);

}  // namespace vrz::lint
