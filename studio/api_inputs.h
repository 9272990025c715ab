// What the API's calls read from a request, checked once for all of them:
// the configuration with its pack and fuzzy value, and the compiled package
// an id names. Each gives the value, or the error reply to answer with.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "studio/api_reply.h"
#include "studio/compiled_package.h"
#include "studio/package_store.h"
#include "studio/studio_api.h"

namespace vrz::studio {

// The body as the configuration (at most the limit), ?pack= (a name of the
// catalog; the first pack when absent) and ?fuzzy= (0 to 7; 3 when absent).
std::variant<CompileRequest, Reply> configuration_inputs(const StudioSetup& setup, const ApiRequest& request);

std::variant<std::shared_ptr<CompiledPackage>, Reply> stored_package(const PackageStore& store,
                                                                     const std::string& id);

// "60 s", "0.5 s": a time limit as an error names it.
std::string limit_text(std::chrono::milliseconds limit);

// A whole number in [low, high], or nothing.
std::optional<long long> whole_number(const std::string& text, long long low, long long high);

}  // namespace vrz::studio
