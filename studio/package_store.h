// The compiled packages a studio holds, each under an id the page and
// scripts name it by: the last few only, so that a long session's memory
// stays bounded. Safe to use from the server's threads at once.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "studio/compiled_package.h"

namespace vrz::studio {

class PackageStore {
 public:
  explicit PackageStore(std::size_t kept) : kept_(kept) {}

  // The new package's id; the oldest one is let go when more than kept are held.
  std::string add(std::shared_ptr<CompiledPackage> package);
  // Nothing for an id never given or let go.
  std::shared_ptr<CompiledPackage> find(const std::string& id) const;
  std::size_t kept() const { return kept_; }

 private:
  std::size_t kept_;
  mutable std::mutex mutex_;
  std::deque<std::pair<std::string, std::shared_ptr<CompiledPackage>>> packages_;
  std::size_t next_id_ = 1;
};

}  // namespace vrz::studio
