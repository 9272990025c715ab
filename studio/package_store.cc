/*
 * Holds packages in a queue, newest at the back, under ids counted up from 1, so the id of a
 * dropped package finds nothing.
 */
#include "studio/package_store.h"

namespace vrz::studio {

std::string PackageStore::add(std::shared_ptr<CompiledPackage> package) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string id = std::to_string(next_id_++);
  packages_.emplace_back(id, std::move(package));
  while (packages_.size() > kept_) packages_.pop_front();
  return id;
}

std::shared_ptr<CompiledPackage> PackageStore::find(const std::string& id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [known, package] : packages_) {
    // The shared pointer keeps the package alive for the caller even if add drops it meanwhile.
    if (known == id) return package;
  }
  return nullptr;
}

}  // namespace vrz::studio
