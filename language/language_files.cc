/*
 * Loads the lexicon first and the acoustic model second into one LanguageData, and maps their
 * results to a LoadResult.
 */
#include "language/language_files.h"

namespace vrz::language {

void free_language_data(LanguageData& data) {
  data.model.tables.clear();
  data.model.work.clear();
}

LoadResult load_language_files(LanguageData& data, const std::string& language_dir,
                               const std::string& language_subdir,
                               const std::string& lexicon_subdir, const std::string& model_subdir,
                               PronunciationSource source) {
  // Tables of an earlier load go first, so the same LanguageData can be loaded repeatedly.
  free_language_data(data);
  data.lexicon = std::make_unique<Lexicon>();
  if (data.lexicon->load_lexicon(language_dir, language_subdir, lexicon_subdir, source) != 0) {
    data.lexicon.reset();
    return LoadResult::kLexiconUnreadable;
  }
  data.boundary_phone = data.lexicon->phone_count();

  const std::string model_dir = language_dir + "/" + language_subdir + "/" + model_subdir + "/";
  switch (load_acoustic_model(model_dir, data.model)) {
    case kAcousticModelLoaded: return LoadResult::kLoaded;
    case kAcousticModelByteMeansWithOffset: return LoadResult::kByteMeansWithOffset;
    default: break;
  }
  // Reached only for the remaining model results. The byte-means result returned above, so there
  // the lexicon survives, while here the lexicon and any partly filled tables are dropped.
  data.lexicon.reset();
  free_language_data(data);
  return LoadResult::kModelUnreadable;
}

}  // namespace vrz::language
