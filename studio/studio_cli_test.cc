// The studio's command line: help, version and bad lines; a pack that is not
// one, and no pack at all; and --open, which starts the browser (a stand-in
// xdg-open here) on the address the studio prints.
#include "studio/studio_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "studio/child_process.h"
#include "testutil/temp_dir.h"

namespace vrz::studio {
namespace {

struct CliRun {
  int status;
  std::string out, err;
};

CliRun studio(std::vector<std::string> args) {
  std::vector<const char*> argv{kStudioName};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = run_studio(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

TEST(StudioCommandLine, HelpVersionAndWhatEndsAStart) {
  const CliRun help = studio({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: voderurodazeze-studio [--pack DIR]... [--port N] [--open]", 0), 0u);
  EXPECT_EQ(studio({"--version"}).status, 0);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--bogus"}, 3, "voderurodazeze-studio: unrecognised option '--bogus'"},
      {{"--port", "70000"}, 3, "voderurodazeze-studio: the port must be from 0 to 65535"},
      {{"--port"}, 3, "voderurodazeze-studio: the required argument for option '--port' is missing"},
      {{"--pack", "/no/such/pack"}, 2,
       "voderurodazeze-studio: /no/such/pack: no language pack here (it has no LRS-41.bin)\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = studio(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
}

TEST(StudioCommandLine, OpenStartsTheBrowserOnTheAddressItPrints) {
  testutil::TempDir dir;
  const std::string opened = dir.file("opened");
  // The stand-in notes the address and ends the studio, as closing it would.
  const std::string browser = dir.write("xdg-open", "#!/bin/sh\necho \"$1\" > '" + opened + "'\nkill -TERM $PPID\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  ProgramCall call;
  call.argv = {"env", "PATH=" + dir.path().string() + ":/usr/bin:/bin", VRZ_STUDIO_PATH, "--pack", VRZ_DEMO_PACK_DIR,
               "--port", "0", "--open"};
  const ProgramRun run = run_program(call);
  EXPECT_EQ(run.ending, ProgramEnding::kExited) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("voderurodazeze-studio: http://127.0.0.1:", 0), 0u) << run.out;
  EXPECT_EQ("voderurodazeze-studio: " + testutil::read_file(opened), run.out);
}

}  // namespace
}  // namespace vrz::studio
