#include "driver/front_end_steps.h"

#include <filesystem>

#include "vocab/pack_file_names.h"

namespace vrz {

void read_word_material(const std::string& source_dir, const std::string& word_list_path,
                        Vocabulary& vocabulary, LineList& compound_list, MagicWordTable& magic_words) {
  WordList word_list;
  // The reader hands back its lines upper-cased already.
  read_logical_lines(word_list_path, InputFile::kRequired, word_list);
  read_magic_word_table(source_dir + kMagicWordTableFile, magic_words);
  // The pack's compound list is optional; anything but a regular file there
  // counts as absent and never blocks the run.
  std::error_code no_status;
  const std::string compound_path = source_dir + kCompoundListFile;
  if (std::filesystem::is_regular_file(compound_path, no_status)) {
    read_logical_lines(compound_path, InputFile::kOptional, compound_list);
  }
  strip_underscores(compound_list, word_list);
  vocabulary = Vocabulary(std::move(word_list));
}

GrammarOptions grammar_options(const RunRequest& run) {
  GrammarOptions options;
  options.fuzzy = run.fuzzy();
  options.stabilizer = run.stabilizer();
  options.optimizer = run.optimizer;
  options.state_detection = run.state_detection;
  return options;
}

}  // namespace vrz
