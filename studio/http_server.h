// The studio's web server: the page's files, Debian's editor files and the
// JSON API on the loopback address, each request first held against the
// request guard, each body against the size limits. A request that cannot
// be answered gets an error status with a message, and the server goes on.
// Tested by http_server_test.cc and the browser test.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "studio/studio_api.h"

namespace httplib {
class Server;
}

namespace vrz::studio {

inline constexpr const char* kLoopbackAddress = "127.0.0.1";

struct ServerFiles {
  std::string page_dir;        // index.html and the page's modules
  std::string codemirror_dir;  // served under /codemirror/
};

class StudioServer {
 public:
  // refused is told of every request the guard refuses (the program prints it).
  StudioServer(StudioApi& api, ServerFiles files, std::function<void(const std::string&)> refused);
  ~StudioServer();

  // Listens on the first free port of first_port .. first_port + tries - 1
  // (any free port for 0); the port, or 0 when none is free.
  int bind(int first_port, int tries);
  // Serves until stop() is called from another thread.
  void serve();
  // Returns once serve() has returned.
  void stop();

 private:
  void route_api();
  void route_packages();

  StudioApi& api_;
  ServerFiles files_;
  std::function<void(const std::string&)> refused_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::atomic<bool> serving_ended_ = false;
};

}  // namespace vrz::studio
