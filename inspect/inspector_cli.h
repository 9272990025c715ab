// The inspector's command line: one subcommand (dump, check, sentences, dot,
// lint) and its options. Exit status 0 when all is well, 1 when the package
// does not hold together, a file does not decode or the configuration will
// not compile, 2 when an input cannot be read at all, 3 for a bad command line.
#pragma once

#include <iosfwd>

namespace vrz::inspect {

inline constexpr const char* kInspectorName = "voderurodazeze-inspect";

int run_inspector(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

}  // namespace vrz::inspect
