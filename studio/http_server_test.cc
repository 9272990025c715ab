// The server on a real socket: its page and API for the studio's own
// requests, a refusal for any other Host, Origin or site, an error in the
// API's form for a body beyond the limit, and service going on after each.
#include "studio/http_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "testutil/paths.h"

namespace vrz::studio {
namespace {

class Server : public ::testing::Test {
 protected:
  Server() {
    StudioSetup setup;
    setup.packs = std::get<PackCatalog>(PackCatalog::of_directories({VRZ_DEMO_PACK_DIR}));
    setup.compiler = VRZ_COMPILER_PATH;
    api_ = std::make_unique<StudioApi>(setup);
    server_ = std::make_unique<StudioServer>(*api_, ServerFiles{VRZ_STUDIO_PAGE_DIR, "/usr/share/javascript/codemirror"},
                                             [this](const std::string& refusal) { refusals_.push_back(refusal); });
    port_ = server_->bind(0, 1);
    serving_ = std::thread([this] { server_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(std::chrono::seconds(60));
  }
  ~Server() override {
    server_->stop();
    serving_.join();
  }

  std::string own() const { return "127.0.0.1:" + std::to_string(port_); }

  std::unique_ptr<StudioApi> api_;
  std::unique_ptr<StudioServer> server_;
  std::vector<std::string> refusals_;
  int port_ = 0;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
};

// The kernel's table of TCP sockets: the one listening on the port is bound to
// 127.0.0.1 alone (0100007F), not to every address (00000000).
TEST_F(Server, ListensOnTheLoopbackAddressOnly) {
  std::ifstream table("/proc/net/tcp");
  char port[8];
  std::snprintf(port, sizeof port, "%04X", port_);
  std::vector<std::string> listening;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == port) listening.push_back(local);
  }
  EXPECT_EQ(listening, std::vector<std::string>{"0100007F:" + std::string(port)});
}

// A second studio asked for the port the first holds takes the next free one,
// and says it has none when it may try no other.
TEST_F(Server, APortInUseGivesWayToTheNextFreeOne) {
  StudioServer second(*api_, ServerFiles{VRZ_STUDIO_PAGE_DIR, ""}, [](const std::string&) {});
  EXPECT_EQ(second.bind(port_, 1), 0);
  const int next = second.bind(port_, 4);
  EXPECT_GT(next, port_);  // another program on the machine may hold port_ + 1
  EXPECT_LT(next, port_ + 4);
}

TEST_F(Server, ServesThePageTheEditorAndTheApi) {
  ASSERT_GT(port_, 0);
  const auto page = client_->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("studio.js"), std::string::npos);
  const auto module = client_->Get("/studio.js");
  ASSERT_TRUE(module);
  EXPECT_EQ(module->get_header_value("Content-Type"), "text/javascript");
  EXPECT_EQ(client_->Get("/codemirror/lib/codemirror.js")->status, 200);
  const auto packs = client_->Get("/api/packs");
  EXPECT_EQ(nlohmann::json::parse(packs->body)["packs"][0]["name"], "demo");
  const auto lint = client_->Post("/api/lint?pack=demo&fuzzy=3", "__MAGIC WORD:\ncomputer\n", "text/plain");
  EXPECT_EQ(nlohmann::json::parse(lint->body)["verdict"], "will not compile");
  // What is no file of the page, or lies outside it, is not found.
  for (const char* path : {"/nothing.js", "/../CMakeLists.txt", "/codemirror/../../../../etc/passwd", "/api/nothing"}) {
    const auto missing = client_->Get(path);
    ASSERT_TRUE(missing) << path;
    EXPECT_EQ(missing->status, 404) << path;
  }
  EXPECT_TRUE(refusals_.empty());
}

TEST_F(Server, RefusesAnotherHostOriginOrSiteAndGoesOnServing) {
  const httplib::Headers refused[] = {
      {{"Host", "rebound.example:" + std::to_string(port_)}},
      {{"Origin", "http://evil.example"}},
      {{"Sec-Fetch-Site", "cross-site"}},
  };
  for (const httplib::Headers& headers : refused) {
    const auto reply = client_->Post("/api/compile?pack=demo", headers, "__MAGIC WORD:\ncomputer\n", "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 403);
    EXPECT_EQ(nlohmann::json::parse(reply->body)["error"].get<std::string>().rfind("refused: ", 0), 0u) << reply->body;
  }
  ASSERT_EQ(refusals_.size(), 3u);
  EXPECT_EQ(refusals_[1], "refused POST /api/compile: Origin \"http://evil.example\" is not this studio's page");
  const httplib::Headers own_page{{"Origin", "http://" + own()}, {"Sec-Fetch-Site", "same-origin"}};
  const auto answered = client_->Get("/api/packs", own_page);
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
}

TEST_F(Server, ABodyBeyondTheLimitGetsItsErrorAndTheServerGoesOn) {
  const std::string recording(20 * 1024 * 1024 + 1, '\0');
  const auto reply = client_->Post("/api/packages/1/hear", recording, "audio/wav");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  EXPECT_EQ(nlohmann::json::parse(reply->body)["error"],
            "the request is larger than the studio takes (a recording at most 20 MiB, a configuration at most 64 KiB)");
  const auto after = client_->Get("/api/packs");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace vrz::studio
