// Runs a built program as a user would, in a working directory of the test's
// choosing, and collects what it printed and its exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vrz::e2e {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir);

// The programs and the demo pack of this build tree.
std::filesystem::path compiler_program();
std::filesystem::path inspector_program();
std::filesystem::path demo_pack();

}  // namespace vrz::e2e
