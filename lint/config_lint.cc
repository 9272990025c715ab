/*
 * Runs the linter over a configuration and a language pack and gathers its findings. The path
 * version only loads the file and hands its text to the text version, which numbers the lines,
 * opens the pack and runs the checks. A file or pack that cannot be opened sets fatal and ends the
 * run before any check.
 */
#include "lint/config_lint.h"

#include <fstream>
#include <sstream>
#include <variant>

#include "lint/linter.h"
#include "vocab/pack_file_names.h"

namespace vrz::lint {

LintResult lint_configuration(const std::string& config_path, const LintOptions& options) {
  std::ifstream in(config_path, std::ios::binary);
  if (!in.is_open()) {
    LintResult result;
    result.fatal = "cannot open the configuration " + config_path;
    return result;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return lint_configuration_text(content.str(), options);
}

LintResult lint_configuration_text(std::string content, const LintOptions& options) {
  LintResult result;
  NumberedLines config = read_numbered_lines(std::move(content), ContinuationFaults::kCollect);
  std::string pack_dir = options.pack_dir;
  if (pack_dir.empty() || pack_dir.back() != '/') pack_dir += '/';
  const std::string word_list = options.word_list.empty() ? pack_dir + kWordListFile : options.word_list;
  auto pack = LintPack::open(pack_dir, word_list);
  // A string in the variant means failure; past this test it holds the pack, which outlives
  // linter.
  if (const std::string* problem = std::get_if<std::string>(&pack)) {
    result.fatal = "cannot read the language pack: " + *problem;
    return result;
  }
  Linter linter(std::move(config), *std::get<std::unique_ptr<LintPack>>(pack), options);
  result.problems = linter.run();
  result.magic_words = linter.heard_magic_words();
  return result;
}

}  // namespace vrz::lint
