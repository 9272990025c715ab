#include "studio/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace vrz::studio {
namespace {

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool make_pipe(Pipe& pipe_ends) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  pipe_ends = {fds[0], fds[1]};
  return true;
}

// The child starts with default signal handling and nothing blocked, whatever
// the server's threads set up for themselves.
struct SpawnAttributes {
  posix_spawnattr_t attributes;

  // own_group: in a process group of its own, so that the time limit ends
  // it with everything it started.
  explicit SpawnAttributes(bool own_group) {
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_group) {
      posix_spawnattr_setpgroup(&attributes, 0);
      flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

// Its standard streams are the pipes, its working directory the one asked for.
struct SpawnActions {
  posix_spawn_file_actions_t actions;

  SpawnActions(const Pipe& in, const Pipe& out, const Pipe& err, const std::string& working_dir) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write_end, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write_end, STDERR_FILENO);
    if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, working_dir.c_str());
  }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

std::vector<char*> argument_vector(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// A write to a pipe whose reader has gone fails with EPIPE and raises
// SIGPIPE, which would end the studio: the signal is blocked in this thread
// for the write and taken back if it was raised.
ssize_t write_without_sigpipe(int fd, const char* bytes, std::size_t size) {
  sigset_t pipe_signal, saved;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &saved);
  const ssize_t n = write(fd, bytes, size);
  if (n < 0 && errno == EPIPE) {
    const timespec now{};
    sigtimedwait(&pipe_signal, nullptr, &now);
    errno = EPIPE;
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  return n;
}

// Feeds the input and drains both outputs until the child closes them or the
// time runs out; true when it finished in time.
bool exchange(int& in, int& out, int& err, const std::string& input, ProgramRun& run, Clock::time_point deadline) {
  std::size_t written = 0;
  if (input.empty()) close_fd(in);
  // Writing must never block: the child may be waiting for its output to be read.
  if (in >= 0) fcntl(in, F_SETFL, fcntl(in, F_GETFL) | O_NONBLOCK);
  char buffer[65536];
  while (out >= 0 || err >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        std::string& kept = i == 0 ? run.out : run.err;
        kept.append(buffer, std::min(static_cast<std::size_t>(n), kCapturedBytes - kept.size()));
      } else if (n == 0 || errno != EINTR) {
        close_fd(i == 0 ? out : err);
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = write_without_sigpipe(in, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // A program that stops reading its input early is no fault of ours.
      if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) close_fd(in);
    }
  }
  return true;
}

// Waits for the child to end, at most until the deadline (it may have closed
// its outputs and gone on running); true when it ended in time.
bool ended_in_time(pid_t child, Clock::time_point deadline) {
  // The C library's header for pidfd_open lacks the C++ linkage block.
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (handle < 0) return true;  // waitpid below then waits as long as it takes
  bool ended = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fd{handle, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready > 0) {
      ended = true;
      break;
    }
    if (ready < 0 && errno != EINTR) break;
  }
  close(handle);
  return ended;
}

}  // namespace

ProgramRun run_program(const ProgramCall& call) {
  ProgramRun run;
  const auto started = Clock::now();
  Pipe in, out, err;
  if (call.argv.empty() || !make_pipe(in) || !make_pipe(out) || !make_pipe(err)) {
    run.problem = call.argv.empty() ? "no program named" : std::string("cannot make a pipe: ") + std::strerror(errno);
    for (int* fd : {&in.read_end, &in.write_end, &out.read_end, &out.write_end, &err.read_end, &err.write_end}) {
      close_fd(*fd);
    }
    return run;
  }
  std::vector<std::string> words = call.argv;
  std::vector<char*> argv = argument_vector(words);
  pid_t child = 0;
  int spawned = 0;
  {
    const SpawnActions actions(in, out, err, call.working_dir);
    const SpawnAttributes attributes(true);
    spawned = posix_spawnp(&child, argv[0], &actions.actions, &attributes.attributes, argv.data(), environ);
  }
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  if (spawned != 0) {
    run.problem = call.argv[0] + ": " + std::strerror(spawned);
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);
    return run;
  }
  const auto deadline = started + call.time_limit;
  const bool in_time = exchange(in.write_end, out.read_end, err.read_end, call.input, run, deadline) &&
                       ended_in_time(child, deadline);
  if (!in_time) kill(-child, SIGKILL);
  close_fd(in.write_end);
  close_fd(out.read_end);
  close_fd(err.read_end);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  run.seconds = Clock::now() - started;
  if (!in_time) {
    run.ending = ProgramEnding::kOutOfTime;
  } else if (WIFEXITED(status)) {
    run.ending = ProgramEnding::kExited;
    run.status = WEXITSTATUS(status);
  } else {
    run.ending = ProgramEnding::kSignalled;
  }
  return run;
}

std::optional<std::string> start_detached(const std::vector<std::string>& argv) {
  if (argv.empty()) return "no program named";
  std::vector<std::string> words = argv;
  std::vector<char*> vector = argument_vector(words);
  pid_t child = 0;
  const SpawnAttributes attributes(false);
  const int spawned = posix_spawnp(&child, vector[0], nullptr, &attributes.attributes, vector.data(), environ);
  if (spawned != 0) return argv[0] + ": " + std::strerror(spawned);
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

}  // namespace vrz::studio
