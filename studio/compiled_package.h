// What the studio keeps of one compile that succeeded, after its temporary
// directory is gone: the request that made it, the package's files as
// bytes (for the .zip), the package read back (for the check, the sentences
// and the picture), its check, and a listening session opened on the first
// recording. Tested by studio_api_test.cc.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "inspect/network_check.h"
#include "listen/listening_session.h"
#include "proof/package.h"

namespace vrz::studio {

struct CompileRequest {
  std::string configuration;  // the text as the user wrote it
  std::string pack_name;
  std::string pack_dir;
  int fuzzy = 3;
};

class CompiledPackage {
 public:
  // Reads the package in dir: every file's bytes and the package decoded.
  CompiledPackage(CompileRequest request, const std::string& dir);

  const CompileRequest& request() const { return request_; }
  const std::map<std::string, std::string>& files() const { return files_; }  // name to bytes
  const proof::Package& package() const { return package_; }
  const inspect::CheckResult& check() const { return check_; }

  // What the package hears in the samples, or why it cannot be listened to
  // (a pack without a real acoustic model). One recording at a time.
  std::variant<listen::Heard, listen::PackageProblem> hear(std::span<const std::int16_t> samples,
                                                           std::chrono::steady_clock::time_point deadline);

 private:
  CompileRequest request_;
  std::map<std::string, std::string> files_;
  proof::Package package_;
  inspect::CheckResult check_;
  std::mutex listening_;
  std::optional<std::variant<listen::ListeningSession, listen::PackageProblem>> session_;
};

}  // namespace vrz::studio
