// --open: the desktop's browser started on the studio's address, through
// xdg-open, without waiting for it.
#pragma once

#include <optional>
#include <string>

namespace vrz::studio {

// Nothing when the browser was started; otherwise why not.
std::optional<std::string> open_browser(const std::string& url);

}  // namespace vrz::studio
