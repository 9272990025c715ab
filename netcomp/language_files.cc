/*
 * Fills one LanguageData from the language directory, the lexicon first and the acoustic model
 * second. Old model tables are emptied before loading, and a lexicon failure returns 2 before the
 * model is touched.
 */
#include "netcomp/language_files.h"

namespace vrz::netcomp {

void free_language_data(LanguageData& data) {
  data.model.tables.clear();
  data.model.work.clear();
}

int load_language_files(LanguageData& data, const std::string& language_dir,
                        const std::string& language_subdir, const std::string& lexicon_subdir,
                        const std::string& model_subdir, int byte_order, int mode_flags) {
  data.byte_order = byte_order;
  free_language_data(data);
  data.mode_flags = mode_flags;

  data.lexicon = std::make_unique<Lexicon>();
  if (data.lexicon->load_lexicon(language_dir, language_subdir, lexicon_subdir,
                                 mode_flags & 0xFF) != 0) {
    data.lexicon.reset();
    return 2;
  }
  // Needs the loaded lexicon, so it cannot move above the load.
  data.boundary_phone = data.lexicon->phone_count();

  const std::string model_dir = language_dir + "/" + language_subdir + "/" + model_subdir + "/";
  const int result = load_acoustic_model(model_dir, data.model);
  // Result 1 drops lexicon and model together; other results return with both left as they are.
  if (result == 1) {
    data.lexicon.reset();
    free_language_data(data);
  }
  return result;
}

}  // namespace vrz::netcomp
