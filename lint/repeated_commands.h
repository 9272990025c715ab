// Commands whose words repeat an earlier command's. The grammar optimizer
// refuses them (the compiler stops with "Duplicate Command"); without the
// optimizer both are compiled, the recognizer hears them as one sentence and
// reports the first. The configuration checker reports them, and the
// compiler warns of them after a run without the optimizer. Tested by
// config_lint_test.cc.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lint/config_lint.h"

namespace vrz::lint {

// One command section: its key's number, the line of its words, the words.
struct Command {
  std::size_t number;
  std::size_t line;
  std::vector<std::string> words;  // as written
};

// An error for each repetition when the optimizer runs, a warning naming the
// command the recognizer reports when it does not.
std::vector<LintProblem> repeated_command_problems(const std::vector<Command>& commands, Optimizer optimizer);

}  // namespace vrz::lint
