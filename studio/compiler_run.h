// The compiler run by the studio: the configuration written into a
// directory of the studio's own, then `voderurodazeze -d PACK -c
// configuration.cfg -s OUTPUT -z FUZZY` there, with the time limit; OUTPUT
// is taken from there too when it is not a full path. The compiler proves and
// publishes the package itself; the studio adds nothing to what it writes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "studio/child_process.h"
#include "studio/compiled_package.h"
#include "studio/temp_directory.h"

namespace vrz::studio {

ProgramRun run_compiler(const std::string& compiler, const CompileRequest& request, const TempDirectory& work,
                        const std::string& output_dir, std::chrono::milliseconds time_limit);

// The number the compiler prints as " N words used.", if it printed it.
std::optional<long long> words_used(const std::string& compiler_output);

}  // namespace vrz::studio
