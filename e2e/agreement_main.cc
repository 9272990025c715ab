// inspector_agreement: holds lint and check against the compiler on random
// configurations with random packs (one per seed) and prints the agreement
// figures. Not part of the product and not a test: it measures, and a
// disagreeing case can be kept for a closer look.
//
//   inspector_agreement [--cases N] [--first-seed S] [--keep DIR] [--build DIR] [--each yes]
//
// --each yes prints every case's exit statuses, to compare two builds case
// by case.
// --build names another build tree whose compiler and inspector are held
// against each other instead of this build's.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "e2e/agreement.h"
#include "testutil/temp_dir.h"

namespace {

struct Arguments {
  std::uint32_t cases = 1000;
  std::uint32_t first_seed = 1;
  std::string keep_dir;  // where disagreeing cases are kept; empty: nowhere
  vrz::e2e::Programs programs;
  bool each = false;
};

bool parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--cases") {
      arguments.cases = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
    } else if (name == "--first-seed") {
      arguments.first_seed = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
    } else if (name == "--keep") {
      arguments.keep_dir = argv[i + 1];
    } else if (name == "--each") {
      arguments.each = std::string(argv[i + 1]) == "yes";
    } else if (name == "--build") {
      const std::filesystem::path build = argv[i + 1];
      arguments.programs = {build / "driver" / "voderurodazeze", build / "inspect" / "voderurodazeze-inspect"};
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

struct Tally {
  std::uint32_t cases = 0, fuzzy_outside = 0, verdicts_agree = 0, completed = 0, check_accepts = 0;
  std::map<int, std::uint32_t> statuses;
  std::map<std::string, std::uint32_t> disagreements;
};

void keep(const std::filesystem::path& from, const std::string& keep_dir, std::uint32_t seed) {
  if (keep_dir.empty()) return;
  const std::filesystem::path to = std::filesystem::path(keep_dir) / ("seed" + std::to_string(seed));
  std::filesystem::create_directories(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
}

void count(const vrz::e2e::CaseOutcome& outcome, std::uint32_t seed, const Arguments& arguments,
           const std::filesystem::path& dir, Tally& tally) {
  ++tally.cases;
  ++tally.statuses[outcome.compiler_status];
  if (arguments.each) {
    std::cout << "seed " << seed << ": compiler " << outcome.compiler_status << ", lint " << outcome.lint_status
              << (outcome.check_status ? ", check " + std::to_string(*outcome.check_status) : "") << "\n";
  }
  if (!outcome.fuzzy_in_range) {
    ++tally.fuzzy_outside;
    return;
  }
  const auto what = vrz::e2e::disagreement(outcome);
  if ((outcome.compiler_status == 0) == (outcome.lint_status == 0)) ++tally.verdicts_agree;
  if (outcome.check_status) {
    ++tally.completed;
    if (*outcome.check_status == 0) ++tally.check_accepts;
  }
  if (!what) return;
  ++tally.disagreements[*what];
  std::cout << "seed " << seed << ": " << *what << "\n";
  keep(dir, arguments.keep_dir, seed);
}

void print(const Tally& tally, const Arguments& arguments) {
  const std::uint32_t judged = tally.cases - tally.fuzzy_outside;
  std::cout << tally.cases << " cases (seeds " << arguments.first_seed << " to "
            << arguments.first_seed + arguments.cases - 1 << "), " << tally.fuzzy_outside
            << " of them with -z outside 0 to 7 (left out)\n"
            << "lint's verdict is the compiler's in " << tally.verdicts_agree << " of " << judged << "\n"
            << "check accepts " << tally.check_accepts << " of " << tally.completed
            << " packages the compiler completed\n"
            << "compiler exit statuses:";
  for (const auto& [status, number] : tally.statuses) std::cout << " " << status << ": " << number << ";";
  std::cout << "\n";
  for (const auto& [what, number] : tally.disagreements) std::cout << "  " << number << " x " << what << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::cerr << "usage: inspector_agreement [--cases N] [--first-seed S] [--keep DIR] [--build DIR] [--each yes]\n";
    return 2;
  }
  Tally tally;
  for (std::uint32_t seed = arguments.first_seed; seed < arguments.first_seed + arguments.cases; ++seed) {
    vrz::testutil::TempDir dir;
    count(vrz::e2e::run_case(vrz::e2e::random_case(seed), dir.path(), arguments.programs), seed, arguments, dir.path(), tally);
  }
  print(tally, arguments);
  return tally.disagreements.empty() ? 0 : 1;
}
