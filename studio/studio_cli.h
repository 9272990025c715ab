// The studio's command line: voderurodazeze-studio [--pack DIR]... [--port N]
// [--open] [--compiler PROGRAM] starts the web server on 127.0.0.1, prints
// its address and serves until it is interrupted. Exit status 0 when it was
// ended by a signal (or printed its help), 1 when no port was free, 2 when
// a pack, the page's files or the editor's files are missing, 3 for a bad
// command line.
#pragma once

#include <ostream>

namespace vrz::studio {

inline constexpr const char* kStudioName = "voderurodazeze-studio";

enum class StudioStatus { kEnded = 0, kNoPort = 1, kInputMissing = 2, kBadCommandLine = 3 };

int run_studio(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vrz::studio
