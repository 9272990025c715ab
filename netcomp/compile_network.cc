#include "netcomp/compile_network.h"

#include <clocale>
#include <memory>
#include <new>

namespace vrz::netcomp {
namespace {

// What the stages of one run make, each group filled by its own stage. It
// lives on the heap: the model tables and the networks are large.
struct StageData {
  language::LanguageData language;
  ParsedGrammar parsed;
  ExpansionState expansion;
};

// Parses the grammar text into the word network and expands that into the
// state network.
bool grammar_compiled(const CompileOptions& options, const std::string& text, StageData& data) {
  if (parse_grammar_text(text, options.expansion.silence, data.parsed) != ParseResult::kParsed) {
    return false;
  }
  return expand_network(options.expansion, data.language, data.parsed.network, data.expansion) ==
         ExpandResult::kExpanded;
}

bool files_written(const CompileOptions& options, StageData& data) {
  // Without an answer on the byte vectors nothing can be written.
  if (!options.byte_vectors) return false;
  const OutputSettings output{options.output_dir, *options.byte_vectors, options.byte_order,
                              options.switch_words_as_given};
  return write_network_files(output, data.language.model, data.parsed.network, data.expansion) ==
         WriteResult::kWritten;
}

CompileFailure run_stages(const CompileOptions& options, const std::string& text,
                          MessageSink& messages, LanguageLoader load, StageData& data) {
  if (load(data.language, options.language_dir, options.language_subdir, "", "",
           options.expansion.source) != language::LoadResult::kLoaded) {
    messages.line("Files missing");
    return CompileFailure::kLanguageFiles;
  }
  messages.line(" Language files sucessfully loaded ");
  if (!grammar_compiled(options, text, data)) {
    messages.line(" ! Grammar doesnot fit to pre-learned vocabulary");
    return CompileFailure::kGrammar;
  }
  if (!files_written(options, data)) {
    messages.line(" ! Grammar output error");
    return CompileFailure::kOutput;
  }
  messages.line(" Quenda Files are written successfully");
  return CompileFailure::kNone;
}

}  // namespace

CompileResult compile_network(const CompileOptions& options, const std::string& grammar_text,
                              MessageSink& messages, LanguageLoader load) {
  std::unique_ptr<StageData> data;
  try {
    data = std::make_unique<StageData>();
  } catch (const std::bad_alloc&) {
    return {CompileFailure::kOutOfMemory};
  }
  // The grammar lexer classifies letters by the environment's locale.
  std::setlocale(LC_CTYPE, "");
  CompileResult result;
  try {
    result.failure = run_stages(options, grammar_text, messages, load, *data);
  } catch (const std::bad_alloc&) {
    result.failure = CompileFailure::kOutOfMemory;
  }
  return result;
}

}  // namespace vrz::netcomp
