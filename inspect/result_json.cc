/*
 * Each function turns one finished result into a JSON object and computes nothing beyond the
 * verdict and the joined text. Problem entries of both kinds carry "severity" and "text", but a
 * check names its source under "property" and a lint under "rule". Where a lint problem's line or
 * a sentence count has no usable value, null is written so that the key is still there.
 */
#include "inspect/result_json.h"

#include <set>
#include <vector>

namespace vrz::inspect {

nlohmann::ordered_json check_json(const std::string& package_dir, const CheckResult& result) {
  nlohmann::ordered_json problems = nlohmann::ordered_json::array();
  std::set<std::string> shown;
  for (const CheckFailure& failure : result.failures) {
    // The first counter-example of each property, as the text shows them.
    if (!shown.insert(failure.property).second) continue;
    problems.push_back({{"severity", "error"}, {"property", failure.property}, {"text", failure.example}});
  }
  // Unlike failures, warnings are not reduced to one for each property: two with the same property
  // give two entries.
  for (const CheckFailure& warning : result.warnings) {
    problems.push_back({{"severity", "warning"}, {"property", warning.property}, {"text", warning.example}});
  }
  // Readability is tested first, so an unreadable package gets its own verdict whatever holds()
  // would return.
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
  // The fatal problem comes first in the list and has no "written" or "suggestions" key, so a
  // consumer cannot count on those in each entry.
  if (result.fatal) {
    problems.push_back({{"severity", "error"}, {"rule", "input"}, {"text", *result.fatal},
                        {"file", config_path}, {"line", nullptr}});
  }
  for (const lint::LintProblem& problem : result.problems) {
    nlohmann::ordered_json line = nullptr;
    if (problem.line != 0) line = problem.line;
    nlohmann::ordered_json written = nullptr;
    if (!problem.written.empty()) written = problem.written;
    problems.push_back({{"severity", problem.severity == lint::Severity::kError ? "error" : "warning"},
                        {"rule", problem.rule},
                        {"text", problem.message},
                        {"file", config_path},
                        {"line", line},
                        {"written", written},
                        {"suggestions", problem.suggestions}});
  }
  nlohmann::ordered_json magic_words = nlohmann::ordered_json::array();
  for (const lint::HeardMagicWord& magic_word : result.magic_words) {
    magic_words.push_back(
        {{"word", magic_word.word}, {"line", magic_word.line}, {"variants", magic_word.variants}});
  }
  const char* verdict = result.fatal ? "unreadable" : result.compiles() ? "compiles" : "will not compile";
  return {{"configuration", config_path},
          {"verdict", verdict},
          {"problems", problems},
          {"magic words", magic_words}};
}

nlohmann::ordered_json sentences_json(const std::string& package_dir, const SentenceListing& listing) {
  nlohmann::ordered_json sentences = nlohmann::ordered_json::array();
  for (const ListedSentence& sentence : listing.sentences) {
    std::string words;
    // A sentence without words stays an empty string here, while the text listing prints
    // "(silence)".
    for (const std::string& word : sentence.words) words += (words.empty() ? "" : " ") + word;
    sentences.push_back({{"words", words}, {"meaning", sentence.meaning}});
  }
  nlohmann::ordered_json count = nullptr;
  // A number here would be read as exact, so it is given only for a finite network that was
  // followed completely. The two flags written beside it tell which condition failed.
  if (!listing.infinite && listing.complete) count = listing.count;
  return {{"package", package_dir},
          {"count", count},
          {"infinite", listing.infinite},
          {"complete", listing.complete},
          {"sentences", sentences}};
}

}  // namespace vrz::inspect
