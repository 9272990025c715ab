// Runs a built program as a user would, in a working directory of the test's
// choosing, and collects what it printed and its exit status. A run may be
// given a file-size limit (a card that fills up) or be killed part-way (a
// power cut).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vrz::e2e {

struct ProgramRun {
  int status = -1;       // exit status; -1 when a signal ended the program
  int signal = 0;        // the signal that ended it, if one did
  std::string out;
  std::string err;
  std::int64_t peak_memory_kib = 0;  // largest resident set of the program
};

struct RunConditions {
  // No file the program writes may grow beyond this many bytes; a write past
  // it fails (the signal it would raise is ignored).
  std::optional<std::uint64_t> file_size_limit;
  // The program's address space may not grow beyond this many bytes; an
  // allocation past it fails. (Builds with the address sanitizer reserve far
  // more than any limit worth setting.)
  std::optional<std::uint64_t> address_space_limit;
  // SIGKILL this long after the start, unless the program has ended by then.
  std::optional<std::chrono::microseconds> kill_after;
};

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir,
                       const RunConditions& conditions = {});

// The programs and the demo pack of this build tree.
std::filesystem::path compiler_program();
std::filesystem::path inspector_program();
std::filesystem::path pack_builder_program();
std::filesystem::path listener_program();
std::filesystem::path demo_pack();

}  // namespace vrz::e2e
