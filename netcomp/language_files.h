// Placeholder interface of the compiler's language-file loading; the loader
// itself replaces this file.
#pragma once

#include <string>

namespace vrz::netcomp {

// Everything loaded from the language directory: lexicon and acoustic model.
struct LanguageData {};

// 0 on success; 1 a model file missing or short; 2 the lexicon failed; 5 an
// unsupported header combination.
int load_language_files(LanguageData& data, const std::string& language_dir,
                        const std::string& language_subdir, const std::string& lexicon_subdir,
                        const std::string& model_subdir, int byte_order, int mode_flags);

void free_language_data(LanguageData& data);

}  // namespace vrz::netcomp
