// Which requests the studio answers. It listens on the loopback address
// only, yet a page of any other site that the user's browser has open can
// still send it requests: directly (its Origin then names that site, or
// Sec-Fetch-Site says it came from another site) or, through a name whose
// address it switches to 127.0.0.1, as if it were the studio's own page (its
// Host then names that other site). A request is answered only when its Host
// is this server's own address and any Origin is this server's own page.
// Tested by request_guard_test.cc.
#pragma once

#include <optional>
#include <string>

namespace vrz::studio {

struct RequestOrigin {
  std::string host;             // the Host header
  std::optional<std::string> origin;          // the Origin header, when sent
  std::optional<std::string> fetch_site;      // the Sec-Fetch-Site header, when sent
};

// Nothing when the request may be answered; otherwise why it is refused.
std::optional<std::string> refusal(const RequestOrigin& request, int port);

}  // namespace vrz::studio
