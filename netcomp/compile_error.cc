/*
 * Keeps the throw in one place, behind a plain function call.
 */
#include "netcomp/compile_error.h"

namespace vrz::netcomp {

void raise_compile_error(const char* message) { throw CompileError(message); }

}  // namespace vrz::netcomp
