/*
 * Calls the command-line entry point directly, with the program's name put before the arguments
 * and string streams in place of the console, and hands back both texts.
 */
#include "listen/testing/listener_run.h"

#include <sstream>

#include "listen/listen_cli.h"

namespace vrz::listen::testing {

ListenerRun run_listener_with(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"voderurodazeze-listen"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = run_listener(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace vrz::listen::testing
