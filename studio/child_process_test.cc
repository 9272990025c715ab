// Programs run by the studio: input given, output and status taken, and the
// time limit ending one that does not end by itself, even one that closed
// its outputs first.
#include "studio/child_process.h"

#include <gtest/gtest.h>

namespace vrz::studio {
namespace {

using std::chrono::milliseconds;

ProgramRun run(std::vector<std::string> argv, std::string input = "", milliseconds limit = milliseconds(60000)) {
  ProgramCall call;
  call.argv = std::move(argv);
  call.input = std::move(input);
  call.time_limit = limit;
  return run_program(call);
}

TEST(ChildProcess, GivesInputAndTakesOutputErrorsAndStatus) {
  // More input than a pipe holds, so that writing and reading must interleave.
  const std::string input(1 << 20, 'x');
  const ProgramRun copied = run({"cat"}, input);
  EXPECT_EQ(copied.ending, ProgramEnding::kExited);
  EXPECT_EQ(copied.status, 0);
  EXPECT_EQ(copied.out, input);

  const ProgramRun failed = run({"sh", "-c", "echo out; echo err >&2; exit 7"});
  EXPECT_EQ(failed.ending, ProgramEnding::kExited);
  EXPECT_EQ(failed.status, 7);
  EXPECT_EQ(failed.out, "out\n");
  EXPECT_EQ(failed.err, "err\n");

  // A program that stops reading its input early is no failure of the run.
  EXPECT_EQ(run({"head", "-c", "1"}, input).out, "x");

  const ProgramRun working = [] {
    ProgramCall call;
    call.argv = {"pwd"};
    call.working_dir = "/";
    return run_program(call);
  }();
  EXPECT_EQ(working.out, "/\n");
}

TEST(ChildProcess, TheTimeLimitEndsAProgramThatDoesNotEnd) {
  // Still writing, silent with its outputs closed, waiting for a program of its own.
  for (const char* script : {"while :; do echo x; done", "exec >&- 2>&-; sleep 30", "sleep 30 & wait"}) {
    const ProgramRun stopped = run({"sh", "-c", script}, "", milliseconds(200));
    EXPECT_EQ(stopped.ending, ProgramEnding::kOutOfTime) << script;
  }
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy) {
  const ProgramRun missing = run({"/no/such/program"});
  EXPECT_EQ(missing.ending, ProgramEnding::kNotStarted);
  EXPECT_EQ(missing.problem, "/no/such/program: No such file or directory");
  EXPECT_EQ(run({}).ending, ProgramEnding::kNotStarted);
}

}  // namespace
}  // namespace vrz::studio
