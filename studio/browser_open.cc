/*
 * Passes the address to xdg-open as one argument; only a failure to start is reported, not
 * xdg-open's exit status.
 */
#include "studio/browser_open.h"

#include "studio/child_process.h"

namespace vrz::studio {

std::optional<std::string> open_browser(const std::string& url) {
  if (auto problem = start_detached({"xdg-open", url})) return "cannot start a browser: " + *problem;
  return std::nullopt;
}

}  // namespace vrz::studio
