// The calls that need no compile: the packs on offer, and lint as the user
// types.
#include "inspect/result_json.h"
#include "lint/config_lint.h"
#include "studio/api_inputs.h"
#include "studio/studio_api.h"

namespace vrz::studio {

// Lists the packs together with the limits the other calls enforce, so both come from the one
// setup.
Reply StudioApi::packs() const {
  // Made an array explicitly: without any packs the reply then holds [] and not null.
  nlohmann::ordered_json packs = nlohmann::ordered_json::array();
  for (const Pack& pack : setup_.packs.packs()) packs.push_back({{"name", pack.name}, {"directory", pack.dir}});
  const StudioLimits& limits = setup_.limits;
  // The "fuzzy" given here is the linter's default, while configuration_inputs falls back on its
  // own "3"; changing one does not change the other. The time limits go out as fractional seconds,
  // so 1500 ms becomes 1.5.
  return json_reply({{"packs", packs},
                     {"fuzzy", lint::LintOptions{}.fuzzy},
                     {"limits",
                      {{"configuration bytes", limits.configuration_bytes},
                       {"recording bytes", limits.recording_bytes},
                       {"compile seconds", std::chrono::duration<double>(limits.compile_time).count()},
                       {"listen seconds", std::chrono::duration<double>(limits.listen_time).count()},
                       {"packages kept", limits.packages_kept}}}});
}

// Shares configuration_inputs with compile, so both refuse the same requests with the same
// messages. No program is run and nothing is stored, and what the linter finds goes into the
// normal reply.
Reply StudioApi::lint(const ApiRequest& request) const {
  std::variant<CompileRequest, Reply> inputs = configuration_inputs(setup_, request);
  if (const Reply* refused = std::get_if<Reply>(&inputs)) return *refused;
  const CompileRequest& configuration = std::get<CompileRequest>(inputs);
  lint::LintOptions options;
  options.pack_dir = configuration.pack_dir;
  options.fuzzy = configuration.fuzzy;
  const lint::LintResult result = lint::lint_configuration_text(configuration.configuration, options);
  // The name only labels the result; the text that is linted is the request's body.
  return json_reply(inspect::lint_json(query_value(request, "name", "configuration"), result));
}

}  // namespace vrz::studio
