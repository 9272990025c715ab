/*
 * Decides from three headers whether a request is answered. refusal tests Host first, then Origin
 * and Sec-Fetch-Site if they were sent, and returns the reason for the first that fails. Host and
 * the part of Origin after its scheme go through the same comparison, which ignores case and
 * requires the port.
 */
#include "studio/request_guard.h"

#include <algorithm>
#include <cctype>

namespace vrz::studio {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The names this server answers to: the address it listens on, and
// localhost, which resolves to it.
bool is_own_host(const std::string& host, int port) {
  const std::string wanted = lower(host);
  const std::string suffix = ":" + std::to_string(port);
  return wanted == "127.0.0.1" + suffix || wanted == "localhost" + suffix;
}

}  // namespace

std::optional<std::string> refusal(const RequestOrigin& request, int port) {
  if (!is_own_host(request.host, port)) {
    return "Host \"" + request.host + "\" is not this studio (127.0.0.1:" + std::to_string(port) + ")";
  }
  if (request.origin) {
    const std::string origin = lower(*request.origin);
    const std::string prefix = "http://";
    // The prefix must be tested first: the origin "null" has 4 characters, and substr(7) on it
    // would throw.
    if (origin.rfind(prefix, 0) != 0 || !is_own_host(origin.substr(prefix.size()), port)) {
      return "Origin \"" + *request.origin + "\" is not this studio's page";
    }
  }
  if (request.fetch_site) {
    const std::string site = lower(*request.fetch_site);
    if (site != "same-origin" && site != "none") return "the request came from another site's page";
  }
  return std::nullopt;
}

}  // namespace vrz::studio
