// The listener's words and numbers as text; see listener_text.h.
#include "listen/listener_text.h"

#include <cstdio>

namespace vrz::listen {

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace vrz::listen
