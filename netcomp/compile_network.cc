#include "netcomp/compile_network.h"

#include <clocale>
#include <memory>
#include <new>

#include "netcomp/net_compiler.h"

namespace vrz::netcomp {
namespace {

CompileFailure run_stages(NetCompiler& engine, const CompileOptions& options, const std::string& text,
                          MessageSink& messages, LanguageLoader load) {
  if (load(engine.language, options.language_dir, options.language_subdir, "", "",
           engine.run.byte_order, engine.run.mode_flags) != 0) {
    messages.line("Files missing");
    return CompileFailure::kLanguageFiles;
  }
  messages.line(" Language files sucessfully loaded ");

  if (engine.compile_grammar(text, options.variant_max, options.selection, options.silence) != 0) {
    messages.line(" ! Grammar doesnot fit to pre-learned vocabulary");
    return CompileFailure::kGrammar;
  }

  const int written = options.normalisation
                          ? engine.write_network_files(options.output_dir, options.normalisation->mean,
                                                       options.normalisation->variance, 0)
                          : kWriteFailed;
  if (written != 0) {
    messages.line(" ! Grammar output error");
    return CompileFailure::kOutput;
  }
  messages.line(" Quenda Files are written successfully");
  return CompileFailure::kNone;
}

}  // namespace

CompileResult compile_network(const CompileOptions& options, const std::string& grammar_text,
                              MessageSink& messages, LanguageLoader load) {
  std::unique_ptr<NetCompiler> engine;
  try {
    engine = std::make_unique<NetCompiler>();
  } catch (const std::bad_alloc&) {
    return {CompileFailure::kOutOfMemory};
  }
  // The grammar lexer classifies letters by the environment's locale.
  std::setlocale(LC_CTYPE, "");
  engine->run.byte_order = options.byte_order;
  engine->run.mode_flags = options.mode_flags;

  CompileResult result;
  try {
    const std::string text = grammar_text;
    result.failure = run_stages(*engine, options, text, messages, load);
  } catch (const std::bad_alloc&) {
    result.failure = CompileFailure::kOutOfMemory;
  }
  engine->release();
  return result;
}

}  // namespace vrz::netcomp
