// The listener's command line: voderurodazeze-listen [--beam X] [--json]
// PACKAGE_DIR FILE... decodes each recording against a compiled package and
// prints what it heard and what the command file makes of it; with --labels
// LIST it hears the labelled recordings of a list and sums up how well, with
// --long it hears long recordings part by part.
#pragma once

#include <ostream>

namespace vrz::listen {

// Exit statuses: every file decoded; the package does not decode; an input
// could not be read (the other files are still decoded); a bad command line.
enum class ListenStatus { kDecoded = 0, kPackageUnusable = 1, kInputUnreadable = 2, kBadCommandLine = 3 };

int run_listener(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vrz::listen
