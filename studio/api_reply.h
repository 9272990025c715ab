// What one API call answers, free of any HTTP library: a status, a body and
// its type. A failed call answers {"error": "..."} with a status that says
// whose fault it was (400 the request, 404 no such package, 413 too large,
// 422 input that cannot be used, 503 a time limit, 500 the studio).
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vrz::studio {

struct ApiRequest {
  std::map<std::string, std::string> query;  // the URL's parameters
  std::string body;
};

struct Reply {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::string download_name;  // a file the browser saves rather than shows
};

Reply json_reply(const nlohmann::ordered_json& document);
Reply error_reply(int status, const std::string& message);

// The value of a query parameter, or fallback.
std::string query_value(const ApiRequest& request, const std::string& name, const std::string& fallback = "");

}  // namespace vrz::studio
