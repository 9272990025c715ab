// The studio's JSON API, one method per call, free of any HTTP library so
// that its tests call it directly. Lint, check, sentences and hearing answer
// with the same objects as `voderurodazeze-inspect lint|check|sentences
// --json` and `voderurodazeze-listen --json`; a compile runs the compiler
// itself in a temporary directory of its own. Every input is untrusted: a
// call that cannot be answered gets an error reply, and the studio goes on.
// The calls are in api_lint.cc, api_compile.cc, api_package.cc, api_hear.cc
// and api_card.cc. Tested by studio_api_test.cc.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "studio/api_reply.h"
#include "studio/pack_catalog.h"
#include "studio/package_store.h"

namespace vrz::studio {

struct StudioLimits {
  std::size_t configuration_bytes = 64 * 1024;
  std::size_t recording_bytes = 20 * 1024 * 1024;
  std::chrono::milliseconds compile_time{std::chrono::seconds(60)};  // the compiler, and dot for a picture
  std::chrono::milliseconds listen_time{std::chrono::seconds(60)};
  std::size_t packages_kept = 8;
};

struct StudioSetup {
  PackCatalog packs;
  std::string compiler = "voderurodazeze";  // the program that compiles
  StudioLimits limits;
};

class StudioApi {
 public:
  explicit StudioApi(StudioSetup setup) : setup_(std::move(setup)), store_(setup_.limits.packages_kept) {}

  const StudioSetup& setup() const { return setup_; }

  // GET /api/packs: the packs, the default fuzzy value, the limits.
  Reply packs() const;
  // POST /api/lint?pack=P&fuzzy=F&name=N, the configuration as the body.
  Reply lint(const ApiRequest& request) const;
  // POST /api/compile?pack=P&fuzzy=F, the configuration as the body.
  Reply compile(const ApiRequest& request);
  // GET /api/packages/ID/check, /sentences?limit=N, /picture.svg?view=V, /package.zip
  Reply check(const std::string& id) const;
  Reply sentences(const std::string& id, const ApiRequest& request) const;
  Reply picture(const std::string& id, const ApiRequest& request) const;
  Reply zip(const std::string& id) const;
  // POST /api/packages/ID/hear?name=FILE, the recording as the body.
  Reply hear(const std::string& id, const ApiRequest& request);
  // POST /api/packages/ID/write, {"directory": "/full/path"} as the body.
  Reply write(const std::string& id, const ApiRequest& request);

 private:
  StudioSetup setup_;
  PackageStore store_;
};

}  // namespace vrz::studio
