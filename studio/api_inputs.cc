/*
 * Turns raw request text into checked values for the API's calls, each returned as either the
 * value or the finished error reply. The size of the body is tested first, then the pack, then the
 * fuzzy value, so a request with several mistakes hears of the first in that order. Callers test
 * for the Reply alternative before they take the value.
 */
#include "studio/api_inputs.h"

#include <charconv>

namespace vrz::studio {

std::string limit_text(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  std::string text = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, which becomes "1050", then "050",
    // then "05" without its last zero, giving "1.05 s". The remainder is not zero, so a digit is
    // always left when the trimming stops.
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

std::optional<long long> whole_number(const std::string& text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so "3x" is refused, as are a leading space or plus sign,
  // which from_chars does not accept. A value too large for long long sets the error.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::variant<CompileRequest, Reply> configuration_inputs(const StudioSetup& setup, const ApiRequest& request) {
  if (request.body.size() > setup.limits.configuration_bytes) {
    return error_reply(413, "the configuration has " + std::to_string(request.body.size()) +
                                " bytes; the studio takes at most " +
                                std::to_string(setup.limits.configuration_bytes / 1024) + " KiB");
  }
  const std::string pack_name = query_value(request, "pack");
  const Pack* pack = setup.packs.find(pack_name);
  if (pack == nullptr) {
    std::string known;
    for (const Pack& offered : setup.packs.packs()) known += (known.empty() ? "" : ", ") + offered.name;
    return error_reply(400, "no language pack \"" + pack_name + "\"; the studio offers: " + known);
  }
  // The default "3" passes through the same check as a typed value. The range also means the cast
  // to int below loses nothing.
  const std::optional<long long> fuzzy = whole_number(query_value(request, "fuzzy", "3"), 0, 7);
  if (!fuzzy) return error_reply(400, "the fuzzy value must be a whole number from 0 to 7");
  return CompileRequest{request.body, pack->name, pack->dir, static_cast<int>(*fuzzy)};
}

std::variant<std::shared_ptr<CompiledPackage>, Reply> stored_package(const PackageStore& store,
                                                                     const std::string& id) {
  // The shared pointer keeps the package alive for this caller even if the store lets go of it
  // during the call.
  std::shared_ptr<CompiledPackage> package = store.find(id);
  if (!package) {
    return error_reply(404, "no compiled package " + id + " (the studio keeps the last " +
                                std::to_string(store.kept()) + "; compile again)");
  }
  return package;
}

}  // namespace vrz::studio
