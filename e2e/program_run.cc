#include "e2e/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "testutil/paths.h"
#include "testutil/temp_dir.h"

extern char** environ;

namespace vrz::e2e {

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& working_dir) {
  testutil::TempDir capture;
  const std::string out_path = capture.file("stdout");
  const std::string err_path = capture.file("stderr");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());

  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program.string());
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);

  ProgramRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  run.out = testutil::read_file(out_path);
  run.err = testutil::read_file(err_path);
  return run;
}

std::filesystem::path compiler_program() {
  return testutil::binary_root() / "driver" / "voderurodazeze";
}

std::filesystem::path inspector_program() {
  return testutil::binary_root() / "inspect" / "voderurodazeze-inspect";
}

std::filesystem::path demo_pack() { return testutil::binary_root() / "packs" / "demo"; }

}  // namespace vrz::e2e
