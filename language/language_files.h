// The compiler's first stage: loading the pronunciation lexicon and the
// acoustic model of the language pack.
#pragma once

#include <memory>
#include <string>

#include "language/lexicon.h"
#include "language/model_loader.h"

namespace vrz::language {

// Everything loaded from the language directory: lexicon and acoustic model.
struct LanguageData {
  std::unique_ptr<Lexicon> lexicon;
  int boundary_phone = 0;  // the lexicon's phone count: the number of "sp"
  AcousticModel model;     // header, tables, work tables, context-free flag
};

enum class LoadResult {
  kLoaded,
  kModelUnreadable,      // a model file missing, short, inconsistent or too large
  kLexiconUnreadable,    // the alphabet, phone table or dictionary failed
  kByteMeansWithOffset,  // the header combines byte means with the mean offset;
                         // the lexicon and the header stay loaded
};

LoadResult load_language_files(LanguageData& data, const std::string& language_dir,
                               const std::string& language_subdir,
                               const std::string& lexicon_subdir, const std::string& model_subdir,
                               PronunciationSource source);

// Frees every model table and work table; may run more than once.
void free_language_data(LanguageData& data);

}  // namespace vrz::language
