// A compile: the compiler run in a temporary directory of its own, which is
// gone when the call answers; what the studio keeps of a package that
// compiled is in memory (CompiledPackage).
#include "inspect/result_json.h"
#include "studio/api_inputs.h"
#include "studio/compiler_run.h"
#include "studio/studio_api.h"

namespace vrz::studio {
namespace {

// Both arms are spelled out as JSON values because the conditional needs one common type; an empty
// optional becomes null.
nlohmann::ordered_json optional_number(std::optional<long long> value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// Checks the inputs, runs the compiler, and stores the package only if it exited with status 0. A
// compiler that ran but refused the configuration is not an error reply: the caller gets
// "compiled" false with the compiler's own output.
Reply StudioApi::compile(const ApiRequest& request) {
  std::variant<CompileRequest, Reply> inputs = configuration_inputs(setup_, request);
  if (const Reply* refused = std::get_if<Reply>(&inputs)) return *refused;
  // Not const, because the configuration is moved into the stored package further down.
  CompileRequest& configuration = std::get<CompileRequest>(inputs);
  std::string problem;
  std::optional<TempDirectory> work = TempDirectory::make(&problem);
  if (!work) return error_reply(500, problem);
  const ProgramRun run = run_compiler(setup_.compiler, configuration, *work, "package", setup_.limits.compile_time);
  if (run.ending == ProgramEnding::kNotStarted) {
    return error_reply(500, "cannot run the compiler " + run.problem);
  }
  if (run.ending == ProgramEnding::kOutOfTime) {
    return error_reply(503, "the compile took longer than " + limit_text(setup_.limits.compile_time) +
                                " and was stopped");
  }
  // The status counts only after a normal exit; any other ending is reported with a null status.
  const bool compiled = run.ending == ProgramEnding::kExited && run.status == 0;
  // Filled before the move below, while pack_name and fuzzy are still there to read. "id" and
  // "check" start as null and keep their place in the ordered document when they are set.
  nlohmann::ordered_json document = {
      {"id", nullptr},
      {"pack", configuration.pack_name},
      {"fuzzy", configuration.fuzzy},
      {"status", run.ending == ProgramEnding::kExited ? nlohmann::ordered_json(run.status) : nullptr},
      {"compiled", compiled},
      {"words used", compiled ? optional_number(words_used(run.out)) : nullptr},
      {"stdout", run.out},
      {"stderr", run.err},
      {"seconds", run.seconds.count()},
      {"check", nullptr}};
  if (compiled) {
    // The package is built from the output directory here, while work still exists; the directory
    // goes when the function returns.
    auto package = std::make_shared<CompiledPackage>(std::move(configuration), work->file("package"));
    const std::string id = store_.add(package);
    document["id"] = id;
    document["check"] = inspect::check_json(id, package->check());
  }
  return json_reply(document);
}

}  // namespace vrz::studio
