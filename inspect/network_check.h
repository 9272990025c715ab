// Proves that a package holds together: its files agree with each other, the
// network hears every magic word and every command of the command file, it
// hears nothing that the command file does not expect, and it has no dead
// state. Each failed property comes with its first counter-example.
#pragma once

#include <string>
#include <vector>

#include "proof/package.h"

namespace vrz::inspect {

struct CheckFailure {
  std::string property;  // "files", "(a) heard", "(b) expected", "(c) dead state"
  std::string example;
};

struct CheckResult {
  bool readable = true;  // false: a file is missing or does not decode
  std::vector<CheckFailure> failures;
  // What holds but may surprise: the extra magic-word variants that fuzzy
  // values 6 and 7 make heard, a sentence that two commands share.
  std::vector<CheckFailure> warnings;
  std::size_t states = 0;
  std::size_t entry_words = 0;
  std::size_t commands = 0;

  bool holds() const { return readable && failures.empty(); }
};

CheckResult check_package(const proof::Package& package,
                          const std::vector<std::string>& stabilizer_words);

// The verdict and the counter-examples as the check command prints them.
std::string format_check_result(const std::string& package_dir, const CheckResult& result);

}  // namespace vrz::inspect
