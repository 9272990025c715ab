/*
 * Writes one random case into a directory, runs the compiler and the inspector on it, and judges
 * whether their results fit together. run_case gathers exit statuses and output into a
 * CaseOutcome, of which disagreement reads only the statuses. The pack and configuration must be
 * on disk before the first run, and check reads the SD package the compiler wrote.
 */
#include "e2e/agreement.h"

#include <fstream>

#include "testutil/temp_dir.h"
#include "tools/packbuild/pack_builder.h"

namespace vrz::e2e {
namespace {

// Fewer than two elements count as in range; otherwise the second must be a single digit, so 7
// passes while 8, 10 and 07 do not.
bool fuzzy_in_range(const RandomCase& random) {
  if (random.fuzzy.size() < 2) return true;
  const std::string& value = random.fuzzy[1];
  return value.size() == 1 && value[0] >= '0' && value[0] <= '7';
}

}  // namespace

CaseOutcome run_case(const RandomCase& random, const std::filesystem::path& dir, const Programs& programs) {
  packbuild::write_pack(random.pack, dir / "pack");
  {
    // The inner scope closes the stream, so the text is flushed before the compiler opens the
    // file.
    std::ofstream config(dir / "config.txt", std::ios::binary);
    config << random.config;
  }
  std::vector<std::string> shared = random.fuzzy;
  if (random.optimizer_off) shared.push_back("-o");
  std::vector<std::string> compile_args = {"-d", "pack/", "-c", "config.txt", "-s", "SD"};
  compile_args.insert(compile_args.end(), shared.begin(), shared.end());
  if (random.state_detection_off) compile_args.push_back("-n");
  std::vector<std::string> lint_args = {"lint", "config.txt", "-d", "pack/"};
  lint_args.insert(lint_args.end(), shared.begin(), shared.end());

  CaseOutcome outcome;
  outcome.fuzzy_in_range = fuzzy_in_range(random);
  const ProgramRun compiled = run_program(programs.compiler, compile_args, dir);
  outcome.compiler_status = compiled.status;
  outcome.compiler_out = compiled.out;
  outcome.compiler_err = compiled.err;
  const ProgramRun linted = run_program(programs.inspector, lint_args, dir);
  outcome.lint_status = linted.status;
  outcome.lint_out = linted.out + linted.err;
  // After a failed compile check_status stays empty, and disagreement then skips check.
  if (compiled.status == 0) {
    const ProgramRun checked = run_program(programs.inspector, {"check", "SD"}, dir);
    outcome.check_status = checked.status;
    outcome.check_out = checked.out + checked.err;
  }
  return outcome;
}

std::optional<std::string> disagreement(const CaseOutcome& outcome) {
  // Only zero against nonzero counts: 13 and 1 agree, 0 and 1 do not.
  if ((outcome.compiler_status == 0) != (outcome.lint_status == 0)) {
    return "compiler exit " + std::to_string(outcome.compiler_status) + ", lint exit " +
           std::to_string(outcome.lint_status);
  }
  if (outcome.check_status && *outcome.check_status != 0) return "check rejects a completed package";
  return std::nullopt;
}

}  // namespace vrz::e2e
