/*
 * Builds JSON replies and looks up query parameters; an error reply is an ordinary JSON reply with
 * its status replaced.
 */
#include "studio/api_reply.h"

namespace vrz::studio {

Reply json_reply(const nlohmann::ordered_json& document) {
  Reply reply;
  // Invalid UTF-8 in a string becomes U+FFFD here; dump's default handler would throw instead.
  reply.body = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  return reply;
}

Reply error_reply(int status, const std::string& message) {
  Reply reply = json_reply({{"error", message}});
  reply.status = status;
  return reply;
}

std::string query_value(const ApiRequest& request, const std::string& name, const std::string& fallback) {
  auto found = request.query.find(name);
  return found == request.query.end() ? fallback : found->second;
}

}  // namespace vrz::studio
