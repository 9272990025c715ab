// Front-end steps that the run sequence and the fuzz targets take alike: the
// pack's word material read into the vocabulary, and the grammar options of
// a run.
#pragma once

#include <string>

#include "config/line_reader.h"
#include "driver/run_request.h"
#include "grammar/grammar_passes.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz {

// Reads the word list at word_list_path, then the magic-word table and the
// compound list of the pack at source_dir (ending in "/"). The pack's
// compound list is read for its format check only: the word list's own
// compounds replace it. Ends the run as the readers do on a bad file.
void read_word_material(const std::string& source_dir, const std::string& word_list_path,
                        Vocabulary& vocabulary, LineList& compound_list, MagicWordTable& magic_words);

// The grammar generation options of a run.
GrammarOptions grammar_options(const RunRequest& run);

}  // namespace vrz
