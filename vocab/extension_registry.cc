#include "vocab/extension_registry.h"

#include "driver/diagnostics.h"

namespace vrz {

const std::string& ExtensionRegistry::extension_key(std::int32_t id) const {
  if (id < id_base || id - id_base >= static_cast<std::int32_t>(keys.size())) {
    report_internal_error(115);
  }
  return keys[static_cast<std::size_t>(id - id_base)];
}

}  // namespace vrz
