// Turns DOT text into a PNG with Graphviz's dot program, fed through a pipe;
// no shell is involved, so no path or text can become a command.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "inspect/dot_writer.h"

extern char** environ;

namespace vrz::inspect {

std::optional<std::string> render_png(const std::string& dot_text, const std::string& png_path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::string program = "dot", format = "-Tpng", output = "-o" + png_path;
  char* argv[] = {program.data(), format.data(), output.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "dot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[0]);
  if (spawned != 0) {
    close(pipe_ends[1]);
    return std::string("Graphviz (dot) is not installed: ") + std::strerror(spawned);
  }
  // A dot that ends early must not end this program with SIGPIPE.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  std::size_t written = 0;
  while (written < dot_text.size()) {
    const ssize_t n = write(pipe_ends[1], dot_text.data() + written, dot_text.size() - written);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) written += static_cast<std::size_t>(n);
  }
  close(pipe_ends[1]);
  sigaction(SIGPIPE, &saved, nullptr);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "dot could not write " + png_path;
  }
  return std::nullopt;
}

}  // namespace vrz::inspect
