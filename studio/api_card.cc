// Writing a package onto the card: the compiler runs again on the same
// configuration, pack and fuzzy value, straight into the directory the user
// typed, so that the card gets the compiler's own proof, flush and
// all-or-nothing publishing. The directory is used exactly as typed; no
// part of it comes from anything else.
#include "studio/api_inputs.h"
#include "studio/compiler_run.h"
#include "studio/studio_api.h"

namespace vrz::studio {
namespace {

// The directory of {"directory": "/full/path"}, or why it is refused. Only a
// full path says where the user means without the server's own working
// directory standing in.
std::variant<std::string, Reply> typed_directory(const std::string& body) {
  const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (!document.is_object() || !document.contains("directory") || !document["directory"].is_string()) {
    return error_reply(400, "give the directory as {\"directory\": \"/full/path\"}");
  }
  const std::string directory = document["directory"].get<std::string>();
  if (directory.empty() || directory.front() != '/' || directory.find('\0') != std::string::npos) {
    return error_reply(400, "name the directory with its full path, such as /media/card");
  }
  return directory;
}

}  // namespace

Reply StudioApi::write(const std::string& id, const ApiRequest& request) {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  if (request.body.size() > setup_.limits.configuration_bytes) return error_reply(413, "the request is too large");
  std::variant<std::string, Reply> directory = typed_directory(request.body);
  if (const Reply* refused = std::get_if<Reply>(&directory)) return *refused;
  std::string problem;
  std::optional<TempDirectory> work = TempDirectory::make(&problem);
  if (!work) return error_reply(500, problem);
  const CompileRequest& compiled = std::get<std::shared_ptr<CompiledPackage>>(found)->request();
  const std::string& target = std::get<std::string>(directory);
  const ProgramRun run = run_compiler(setup_.compiler, compiled, *work, target, setup_.limits.compile_time);
  if (run.ending == ProgramEnding::kNotStarted) return error_reply(500, "cannot run the compiler " + run.problem);
  if (run.ending == ProgramEnding::kOutOfTime) {
    return error_reply(503, "writing the package took longer than " + limit_text(setup_.limits.compile_time) +
                                " and was stopped");
  }
  const bool written = run.ending == ProgramEnding::kExited && run.status == 0;
  return json_reply({{"directory", target},
                     {"written", written},
                     {"status", run.ending == ProgramEnding::kExited ? nlohmann::ordered_json(run.status) : nullptr},
                     {"stdout", run.out},
                     {"stderr", run.err}});
}

}  // namespace vrz::studio
