// The request guard: which Host, Origin and Sec-Fetch-Site headers a request
// may carry and still be answered.
#include "studio/request_guard.h"

#include <gtest/gtest.h>

namespace vrz::studio {
namespace {

TEST(RequestGuard, AnswersOnlyTheStudiosOwnAddressAndPage) {
  const std::optional<std::string> none;
  const struct {
    RequestOrigin request;
    bool answered;
  } cases[] = {
      // The page itself, a script with curl, the page opened as localhost.
      {{"127.0.0.1:8400", "http://127.0.0.1:8400", "same-origin"}, true},
      {{"127.0.0.1:8400", none, none}, true},
      {{"LOCALHOST:8400", "http://localhost:8400", "none"}, true},
      // A name switched to 127.0.0.1 by its owner (DNS rebinding), another
      // port, the address without its port.
      {{"rebound.example:8400", none, none}, false},
      {{"127.0.0.1:8401", none, none}, false},
      {{"127.0.0.1", none, none}, false},
      {{"", none, none}, false},
      // Another site's page, a page on another port of this machine, an
      // opaque origin, the studio's address over another scheme.
      {{"127.0.0.1:8400", "http://evil.example", none}, false},
      {{"127.0.0.1:8400", "http://127.0.0.1:3000", none}, false},
      {{"127.0.0.1:8400", "null", none}, false},
      {{"127.0.0.1:8400", "https://127.0.0.1:8400", none}, false},
      {{"127.0.0.1:8400", "http://127.0.0.1:8400.evil.example", none}, false},
      // The browser's own word that the request came from another site.
      {{"127.0.0.1:8400", none, "cross-site"}, false},
      {{"127.0.0.1:8400", none, "same-site"}, false},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> why = refusal(c.request, 8400);
    EXPECT_EQ(!why.has_value(), c.answered)
        << c.request.host << " " << c.request.origin.value_or("-") << " " << c.request.fetch_site.value_or("-");
  }
  EXPECT_EQ(refusal({"rebound.example:8400", none, none}, 8400),
            "Host \"rebound.example:8400\" is not this studio (127.0.0.1:8400)");
  EXPECT_EQ(refusal({"127.0.0.1:8400", "http://evil.example", none}, 8400),
            "Origin \"http://evil.example\" is not this studio's page");
}

}  // namespace
}  // namespace vrz::studio
