// Holds the inspector against the compiler on one random case: the compiler
// compiles the configuration against the case's pack, lint checks the same
// configuration with the same fuzzy value and optimizer, and check proves a
// package the compiler completed. They agree when lint's verdict is the
// compiler's and check accepts every completed package.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/program_run.h"
#include "e2e/random_case.h"

namespace vrz::e2e {

struct CaseOutcome {
  int compiler_status = -1;
  int lint_status = -1;
  std::optional<int> check_status;  // for a completed package
  bool fuzzy_in_range = true;       // -z within 0 to 7 (or not given)
  std::string compiler_out, compiler_err, lint_out, check_out;
};

// The programs held against each other: this build's, unless another
// build's are named (to measure a build before a change).
struct Programs {
  std::filesystem::path compiler = compiler_program();
  std::filesystem::path inspector = inspector_program();
};

// Writes the case's pack and configuration into dir and runs the three.
CaseOutcome run_case(const RandomCase& random, const std::filesystem::path& dir,
                     const Programs& programs = {});

// What disagrees, or nothing.
std::optional<std::string> disagreement(const CaseOutcome& outcome);

}  // namespace vrz::e2e
