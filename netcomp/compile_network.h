// The network compiler's entry: runs its stages (load the language files,
// parse the grammar into the word network, expand it into the state network,
// write the network and model files) with typed options, and sends one line
// per outcome to the caller's message sink. Never ends the process.
#pragma once

#include <optional>
#include <string>

#include "common/message_sink.h"
#include "netcomp/compile_stages.h"
#include "language/language_files.h"

namespace vrz::netcomp {

// The stage that loads the language files; load_language_files in a run.
using LanguageLoader = language::LoadResult (*)(language::LanguageData& data,
                                                const std::string& language_dir,
                                                const std::string& language_subdir,
                                                const std::string& lexicon_subdir,
                                                const std::string& model_subdir,
                                                language::PronunciationSource source);

// What a compile run is asked for. The defaults are the front end's.
struct CompileOptions {
  std::string output_dir;       // where the network and model files go
  std::string language_dir;     // the language pack
  std::string language_subdir;  // within it; empty for the pack itself
  ExpansionSettings expansion;  // how words become phones; "_SIL" and silence at every place
  Endian byte_order = Endian::kLittle;  // of the 16-bit values of every file written
  // Whether the package's vectors are bytes; without an answer nothing can
  // be written: the write stage fails.
  std::optional<ByteVectors> byte_vectors = ByteVectors{};
  // The switch file's words as an argument vector gives them (see OutputSettings).
  std::optional<SwitchWords> switch_words_as_given;
};

// Which stage failed, for a caller that says more about some failures.
enum class CompileFailure { kNone, kLanguageFiles, kGrammar, kOutput, kOutOfMemory };

struct CompileResult {
  CompileFailure failure = CompileFailure::kNone;

  bool succeeded() const { return failure == CompileFailure::kNone; }
  // The compiler's exit status: 0 when every stage succeeded, 1 otherwise.
  int exit_status() const { return succeeded() ? 0 : 1; }
};

CompileResult compile_network(const CompileOptions& options, const std::string& grammar_text,
                              MessageSink& messages, LanguageLoader load = &language::load_language_files);

}  // namespace vrz::netcomp
