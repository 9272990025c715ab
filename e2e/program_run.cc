/*
 * Starts a program in a forked child with its two outputs sent to files, waits for it, and returns
 * its status, signal, outputs and peak memory. Conditions on the run are split between the two
 * processes: the child puts the resource limits on itself before exec, and the parent keeps the
 * time and sends the kill. Exit status 127 is how the child reports a failed start, which the
 * parent turns into an exception.
 */
#include "e2e/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "testutil/paths.h"
#include "testutil/temp_dir.h"

extern char** environ;

namespace vrz::e2e {
namespace {

// The child's side of the fork: only calls that are safe between fork and
// exec. Ends with exit status 127 when the program cannot be started.
[[noreturn]] void start_child(const char* program, char* const* argv, const char* working_dir,
                              const char* out_path, const char* err_path,
                              const RunConditions& conditions) {
  // Files rather than pipes: the parent reads them only after the program has ended, and a full
  // pipe would block the program before that.
  const int out = ::open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(err_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
  if (::chdir(working_dir) != 0) ::_exit(127);
  // Set in the child, so the test process keeps its own limits. The captured output goes to files
  // too, so this limit also covers what the program prints there.
  if (conditions.file_size_limit) {
    const rlimit limit{*conditions.file_size_limit, *conditions.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    // An ignored disposition survives exec: a write past the limit then
    // fails with EFBIG instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
  }
  if (conditions.address_space_limit) {
    const rlimit limit{*conditions.address_space_limit, *conditions.address_space_limit};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
  }
  ::execve(program, argv, environ);
  ::_exit(127);
}

}  // namespace

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir, const RunConditions& conditions) {
  // Kept apart from the working directory, so that a test listing that directory finds only what
  // the program and the test put there.
  testutil::TempDir capture;
  const std::string out_path = capture.file("stdout");
  const std::string err_path = capture.file("stderr");

  // Built before the fork, because allocating memory between fork and exec is not safe if another
  // thread held the allocator's lock. The pointers in argv point into these strings, so words must
  // not change once they are taken.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + program.string());
  if (pid == 0) {
    start_child(program.c_str(), argv.data(), working_dir.c_str(), out_path.c_str(),
                err_path.c_str(), conditions);
  }
  int wait_status = 0;
  rusage usage{};
  pid_t ended = 0;
  if (conditions.kill_after) {
    const auto deadline = std::chrono::steady_clock::now() + *conditions.kill_after;
    // WNOHANG makes wait4 return 0 while the child still runs. The sleep is 1 ms or the time left
    // if that is shorter: with 300 us to go it sleeps for 300 us.
    while ((ended = ::wait4(pid, &wait_status, WNOHANG, &usage)) == 0) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) {
        // Not yet waited for, the child keeps its process id even if it has
        // just ended, so the signal reaches no other process.
        ::kill(pid, SIGKILL);
        break;
      }
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          left, std::chrono::milliseconds(1)));
    }
  }
  // Reached with 0 both without a time limit and after the kill. If the loop has already collected
  // the child, a second wait would fail.
  if (ended == 0) ended = ::wait4(pid, &wait_status, 0, &usage);
  if (ended != pid) throw std::runtime_error("lost the child");

  ProgramRun run;
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  // A program that itself exits with 127 cannot be told from one that did not start.
  if (run.status == 127) throw std::runtime_error("cannot start " + program.string());
  run.out = testutil::read_file(out_path);
  run.err = testutil::read_file(err_path);
  run.peak_memory_kib = usage.ru_maxrss;
  return run;
}

// This path and those below are not checked for existence; a program that has not been built shows
// up as run_program's exception.
std::filesystem::path compiler_program() {
  return testutil::binary_root() / "driver" / "voderurodazeze";
}

std::filesystem::path inspector_program() {
  return testutil::binary_root() / "inspect" / "voderurodazeze-inspect";
}

std::filesystem::path pack_builder_program() {
  return testutil::binary_root() / "tools" / "packbuild" / "voderurodazeze-packbuild";
}

std::filesystem::path listener_program() {
  return testutil::binary_root() / "listen" / "voderurodazeze-listen";
}

std::filesystem::path demo_pack() { return testutil::binary_root() / "packs" / "demo"; }

}  // namespace vrz::e2e
