#include "studio/compiler_run.h"

#include <fstream>
#include <regex>

namespace vrz::studio {

ProgramRun run_compiler(const std::string& compiler, const CompileRequest& request, const TempDirectory& work,
                        const std::string& output_dir, std::chrono::milliseconds time_limit) {
  // Named relative to the directory the compiler runs in, so that its
  // messages say "configuration.cfg:4:" and not where the studio keeps it.
  const std::string config = "configuration.cfg";
  std::ofstream(work.file(config), std::ios::binary) << request.configuration;
  ProgramCall call;
  call.argv = {compiler, "-d", request.pack_dir, "-c", config, "-s", output_dir, "-z", std::to_string(request.fuzzy)};
  call.working_dir = work.path().string();
  call.time_limit = time_limit;
  return run_program(call);
}

std::optional<long long> words_used(const std::string& compiler_output) {
  static const std::regex line(R"((^|\n) (\d{1,9}) words used\.)");
  std::smatch found;
  if (!std::regex_search(compiler_output, found, line)) return std::nullopt;
  return std::stoll(found[2].str());
}

}  // namespace vrz::studio
