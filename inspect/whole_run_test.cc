// The real compiler's package of the everyday example on the demo pack must
// pass the check.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_syntax.h"
#include "e2e/program_run.h"
#include "inspect/network_check.h"
#include "proof/package.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

TEST(WholeRun, TheEverydayExamplePackageHoldsTogether) {
  testutil::TempDir out;
  const std::filesystem::path package = out.path() / "SD";
  const e2e::ProgramRun run = e2e::run_program(
      e2e::compiler_program(),
      {"-d", e2e::demo_pack().string(), "-c",
       (testutil::source_root() / "examples" / "everyday.cfg").string(), "-s", package.string()},
      out.path());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const CheckResult result = check_package(load_package(package.string()), stabilizer_word_list());
  EXPECT_TRUE(result.holds()) << format_check_result(package.string(), result);
}

}  // namespace
}  // namespace vrz::inspect
