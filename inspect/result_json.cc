#include "inspect/result_json.h"

#include <set>

namespace vrz::inspect {

nlohmann::ordered_json check_json(const std::string& package_dir, const CheckResult& result) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  std::set<std::string> shown;
  for (const CheckFailure& failure : result.failures) {
    // The first counter-example of each property, as the text shows them.
    if (!shown.insert(failure.property).second) continue;
    problems.push_back({{"severity", "error"}, {"property", failure.property}, {"text", failure.example}});
  }
  for (const CheckFailure& warning : result.warnings) {
    problems.push_back({{"severity", "warning"}, {"property", warning.property}, {"text", warning.example}});
  }
  const char* verdict = !result.readable ? "unreadable" : result.holds() ? "holds" : "does not hold";
  return {{"package", package_dir},
          {"verdict", verdict},
          {"states", result.states},
          {"magic words and variants", result.entry_words},
          {"commands", result.commands},
          {"problems", problems}};
}

nlohmann::ordered_json lint_json(const std::string& config_path, const lint::LintResult& result) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  if (result.fatal) {
    problems.push_back({{"severity", "error"}, {"rule", "input"}, {"text", *result.fatal},
                        {"file", config_path}, {"line", nullptr}});
  }
  for (const lint::LintProblem& problem : result.problems) {
    nlohmann::ordered_json line = nullptr;
    if (problem.line != 0) line = problem.line;
    problems.push_back({{"severity", problem.severity == lint::Severity::kError ? "error" : "warning"},
                        {"rule", problem.rule},
                        {"text", problem.message},
                        {"file", config_path},
                        {"line", line}});
  }
  const char* verdict = result.fatal ? "unreadable" : result.compiles() ? "compiles" : "will not compile";
  return {{"configuration", config_path}, {"verdict", verdict}, {"problems", problems}};
}

}  // namespace vrz::inspect
