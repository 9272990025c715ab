// The listener's program run in the test's process, as a shell would run it
// with these arguments: its status and what it printed on each stream.
#pragma once

#include <string>
#include <vector>

namespace vrz::listen::testing {

struct ListenerRun {
  int status;
  std::string out, err;
};

ListenerRun run_listener_with(const std::vector<std::string>& args);

}  // namespace vrz::listen::testing
