// One run of the compiler: parses the command line and calls the stages in
// their fixed order. Returns the process's exit status; nothing below this
// point exits the process.
#pragma once

namespace vrz {

int run_voderurodazeze(int argc, const char* const* argv);

}  // namespace vrz
