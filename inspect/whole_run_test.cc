// The real compiler's package of the everyday example on the demo pack must
// pass the check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/config_syntax.h"
#include "inspect/network_check.h"
#include "proof/package.h"
#include "testutil/paths.h"
#include "testutil/temp_dir.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

TEST(WholeRun, TheEverydayExamplePackageHoldsTogether) {
  const std::string source = testutil::source_root().string();
  testutil::TempDir out;
  const std::filesystem::path package = out.path() / "SD";
  const std::string command = "'" + std::string(VRZ_COMPILER_PATH) + "' -d '" + VRZ_DEMO_PACK_DIR +
                              "' -c '" + std::string(source) + "/examples/everyday.cfg' -s '" +
                              package.string() + "' > '" + out.file("run.log") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << testutil::read_file(out.file("run.log"));
  const CheckResult result = check_package(load_package(package.string()), stabilizer_word_list());
  EXPECT_TRUE(result.holds()) << format_check_result(package.string(), result);
}

}  // namespace
}  // namespace vrz::inspect
