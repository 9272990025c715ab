#include "studio/http_server.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "studio/request_guard.h"

namespace vrz::studio {
namespace {

ApiRequest api_request(const httplib::Request& request) {
  ApiRequest api;
  for (const auto& [name, value] : request.params) api.query.emplace(name, value);
  api.body = request.body;
  return api;
}

void answer(const Reply& reply, httplib::Response& response) {
  response.status = reply.status;
  response.set_content(reply.body, reply.content_type.c_str());
  // Every answer is made anew; a cached one would show an old package.
  response.set_header("Cache-Control", "no-store");
  if (!reply.download_name.empty()) {
    response.set_header("Content-Disposition", "attachment; filename=\"" + reply.download_name + "\"");
  }
}

// What an error the HTTP library finds itself (no route, a body beyond the
// largest limit) answers, in the API's own form.
std::string library_error_text(int status, const StudioLimits& limits) {
  if (status == 413) {
    return "the request is larger than the studio takes (a recording at most " +
           std::to_string(limits.recording_bytes / (1024 * 1024)) + " MiB, a configuration at most " +
           std::to_string(limits.configuration_bytes / 1024) + " KiB)";
  }
  if (status == 404) return "no such page or API call";
  return "the request cannot be answered (HTTP status " + std::to_string(status) + ")";
}

}  // namespace

StudioServer::StudioServer(StudioApi& api, ServerFiles files, std::function<void(const std::string&)> refused)
    : api_(api), files_(std::move(files)), refused_(std::move(refused)), server_(std::make_unique<httplib::Server>()) {
  const StudioLimits& limits = api_.setup().limits;
  server_->set_payload_max_length(limits.recording_bytes);
  // The library's default also sets SO_REUSEPORT, with which a second studio
  // (or any program) binds a port that one already listens on and the kernel
  // shares the connections out between them. SO_REUSEADDR alone lets a
  // studio start again at once on its port, and no port is bound twice.
  server_->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  for (const auto& [extension, type] : {std::pair{"js", "text/javascript"}, {"css", "text/css"},
                                        {"html", "text/html; charset=utf-8"}, {"svg", "image/svg+xml"}}) {
    server_->set_file_extension_and_mimetype_mapping(extension, type);
  }
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    RequestOrigin origin{request.get_header_value("Host"), std::nullopt, std::nullopt};
    if (request.has_header("Origin")) origin.origin = request.get_header_value("Origin");
    if (request.has_header("Sec-Fetch-Site")) origin.fetch_site = request.get_header_value("Sec-Fetch-Site");
    const std::optional<std::string> why = refusal(origin, port_);
    if (!why) return httplib::Server::HandlerResponse::Unhandled;
    if (refused_) refused_("refused " + request.method + " " + request.path + ": " + *why);
    answer(error_reply(403, "refused: " + *why), response);
    response.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  });
  const httplib::Server::HandlerWithResponse library_errors =
      [limits](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        answer(error_reply(response.status, library_error_text(response.status, limits)), response);
        return httplib::Server::HandlerResponse::Handled;
      };
  server_->set_error_handler(library_errors);
  server_->set_mount_point("/codemirror", files_.codemirror_dir);
  server_->set_mount_point("/", files_.page_dir);
  route_api();
  route_packages();
}

StudioServer::~StudioServer() = default;

void StudioServer::route_api() {
  server_->Get("/api/packs", [this](const httplib::Request&, httplib::Response& response) {
    answer(api_.packs(), response);
  });
  server_->Post("/api/lint", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.lint(api_request(request)), response);
  });
  server_->Post("/api/compile", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.compile(api_request(request)), response);
  });
}

void StudioServer::route_packages() {
  const std::string package = "/api/packages/([0-9]{1,18})";
  server_->Get(package + "/check", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.check(request.matches[1]), response);
  });
  server_->Get(package + "/sentences", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.sentences(request.matches[1], api_request(request)), response);
  });
  server_->Get(package + "/picture.svg", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.picture(request.matches[1], api_request(request)), response);
  });
  server_->Get(package + "/package.zip", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.zip(request.matches[1]), response);
  });
  server_->Post(package + "/hear", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.hear(request.matches[1], api_request(request)), response);
  });
  server_->Post(package + "/write", [this](const httplib::Request& request, httplib::Response& response) {
    answer(api_.write(request.matches[1], api_request(request)), response);
  });
}

int StudioServer::bind(int first_port, int tries) {
  if (first_port == 0) {
    port_ = server_->bind_to_any_port(kLoopbackAddress);
    return port_ > 0 ? port_ : 0;
  }
  for (int port = first_port; port < first_port + tries && port <= 65535; ++port) {
    if (server_->bind_to_port(kLoopbackAddress, port)) return port_ = port;
  }
  return 0;
}

void StudioServer::serve() {
  server_->listen_after_bind();
  serving_ended_ = true;
}

// The library's stop acts on a server that is listening already; one asked
// to stop before its thread began to listen is asked again until it ends.
void StudioServer::stop() {
  while (!serving_ended_) {
    server_->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace vrz::studio
