// The facts of a compiled package: its check, its sentences, its network as
// a picture (the inspector's DOT drawn as SVG by Graphviz), and its files as
// a .zip.
#include "inspect/dot_writer.h"
#include "inspect/result_json.h"
#include "inspect/sentence_list.h"
#include "studio/api_inputs.h"
#include "studio/child_process.h"
#include "studio/studio_api.h"
#include "studio/zip_archive.h"

namespace vrz::studio {
namespace {

// The most sentences one call lists: a page shows a few hundred, and a
// listing is a walk as long as what it lists.
constexpr long long kMostSentences = 100000;
// Goes through the same range check as a typed limit, so it must stay between 1 and
// kMostSentences.
constexpr long long kDefaultSentences = 1000;

}  // namespace

// Gives the same document that compile puts under "check", for as long as the store keeps the
// package.
Reply StudioApi::check(const std::string& id) const {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  return json_reply(inspect::check_json(id, std::get<std::shared_ptr<CompiledPackage>>(found)->check()));
}

Reply StudioApi::sentences(const std::string& id, const ApiRequest& request) const {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  const std::optional<long long> limit =
      whole_number(query_value(request, "limit", std::to_string(kDefaultSentences)), 1, kMostSentences);
  // A limit out of range is refused, not clamped: 0 and 100001 both get this reply, and so does
  // text that is no number.
  if (!limit) return error_reply(400, "the limit must be a whole number from 1 to " + std::to_string(kMostSentences));
  const proof::Package& package = std::get<std::shared_ptr<CompiledPackage>>(found)->package();
  return json_reply(inspect::sentences_json(id, inspect::list_sentences(package, static_cast<std::size_t>(*limit))));
}

// Writes the package as DOT text, pipes it through Graphviz and returns the SVG. The view is
// checked before any of that work, and a package without the needed files is refused before a
// process is started.
Reply StudioApi::picture(const std::string& id, const ApiRequest& request) const {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  const std::string view_name = query_value(request, "view", "words");
  // An unknown name falls through to kWords here and is refused just below, so a new view has to
  // be added in both places.
  const inspect::DotView view = view_name == "commands" ? inspect::DotView::kCommands
                                : view_name == "states" ? inspect::DotView::kStates
                                                        : inspect::DotView::kWords;
  if (view_name != "words" && view_name != "commands" && view_name != "states") {
    return error_reply(400, "the view must be words, commands or states");
  }
  const std::optional<std::string> dot = inspect::write_dot(std::get<std::shared_ptr<CompiledPackage>>(found)->package(), view);
  if (!dot) return error_reply(422, "the package lacks the files for this picture");
  ProgramCall call;
  // Without a file name dot reads the graph from standard input and writes the SVG to standard
  // output, so the drawing needs no temporary file.
  call.argv = {"dot", "-Tsvg"};
  call.input = *dot;
  // Drawing has no limit of its own and borrows the compiler's; raising compile_time also gives
  // dot longer.
  call.time_limit = setup_.limits.compile_time;
  const ProgramRun run = run_program(call);
  if (run.ending == ProgramEnding::kNotStarted) {
    return error_reply(500, "Graphviz (dot) draws the picture, and it cannot be run: " + run.problem);
  }
  if (run.ending == ProgramEnding::kOutOfTime) {
    return error_reply(503, "drawing the picture took longer than " + limit_text(setup_.limits.compile_time) +
                                " and was stopped");
  }
  // The endings with messages of their own are dealt with above. What is left is a dot that ended
  // abnormally or with a nonzero status, and its error output says why.
  if (run.ending != ProgramEnding::kExited || run.status != 0) {
    return error_reply(500, "Graphviz (dot) could not draw the picture: " + run.err);
  }
  // Built by hand because the body is SVG and not JSON; the fields not set here keep the defaults
  // of Reply.
  Reply reply;
  reply.content_type = "image/svg+xml";
  reply.body = run.out;
  return reply;
}

// Packs the stored package's files into an archive held in memory, which becomes the body of the
// reply as it is.
Reply StudioApi::zip(const std::string& id) const {
  auto found = stored_package(store_, id);
  if (const Reply* missing = std::get_if<Reply>(&found)) return *missing;
  // Not const, so that the archive's bytes can be moved into the reply below instead of being
  // copied.
  std::variant<std::string, ZipProblem> archive = zip_files(std::get<std::shared_ptr<CompiledPackage>>(found)->files());
  if (const ZipProblem* problem = std::get_if<ZipProblem>(&archive)) return error_reply(500, problem->message);
  Reply reply;
  reply.content_type = "application/zip";
  reply.body = std::move(std::get<std::string>(archive));
  // The id has matched a stored package by this point, so the name offered for the download always
  // carries an id the store knew.
  reply.download_name = "package-" + id + ".zip";
  return reply;
}

}  // namespace vrz::studio
