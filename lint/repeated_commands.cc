/*
 * Finds commands with the same words in the same order, through a map from each word list to the
 * first command that has it.
 */
#include "lint/repeated_commands.h"

#include <map>

#include "proof/shared_wording.h"

namespace vrz::lint {

using std::to_string;

std::vector<LintProblem> repeated_command_problems(const std::vector<Command>& commands, Optimizer optimizer) {
  std::vector<LintProblem> problems;
  std::map<std::vector<std::string>, const Command*> first_with;
  for (const Command& command : commands) {
    // Otherwise two commands without words would count as a repetition.
    if (command.words.empty()) continue;
    // The first command stays in the map: if 2, 5 and 9 are alike, 5 and 9 both name 2. The
    // pointers hold because commands is not changed here.
    const auto [first, added] = first_with.try_emplace(command.words, &command);
    if (added) continue;
    const Command& earlier = *first->second;
    std::string message = "command " + to_string(command.number) + " repeats command " +
                          to_string(earlier.number) + " (line " + to_string(earlier.line) + ")";
    if (optimizer == Optimizer::kOn) {
      problems.push_back({command.line, Severity::kError, message, "commands"});
      continue;
    }
    std::string sentence;
    for (const std::string& word : command.words) sentence += (sentence.empty() ? "" : " ") + word;
    message += ": " + proof::shared_sentence_text(sentence, {earlier.number, command.number});
    problems.push_back({command.line, Severity::kWarning, message, "commands"});
  }
  return problems;
}

}  // namespace vrz::lint
