// The language pack as the configuration linter sees it: the vocabulary, the
// magic-word table, the extension table and extension word files (read on
// first need, like the compiler does), the pronunciation lexicon, and the
// suggestion index over the vocabulary. It reads the pack with the
// compiler's own readers; a reader that would end the run gives its message
// as text instead.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lint/word_suggester.h"
#include "language/lexicon.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/vocabulary.h"

namespace vrz::lint {

enum class Pronunciation { kFine, kEmpty, kMissing, kBadLetter, kTooLong, kNoLexicon };

class LintPack {
 public:
  // pack_dir ends in "/"; word_list is the vocabulary file (the pack's own
  // "LRS-41.bin" unless the user names another). A pack that cannot be read
  // gives the reader's message.
  static std::variant<std::unique_ptr<LintPack>, std::string> open(const std::string& pack_dir,
                                                                    const std::string& word_list);

  const Vocabulary& vocabulary() const { return vocabulary_; }
  const MagicWordTable& magic_words() const { return magic_words_; }
  const WordSuggester& vocabulary_suggester();

  // The extension table, read once; its problem when it cannot be read.
  const std::optional<std::string>& extension_table_problem();
  bool is_extension_key(const std::string& word);
  const std::vector<std::string>& extension_keys();
  // The words of an extension's rule (operators left out), or the problem.
  std::variant<std::vector<std::string>, std::string> extension_words(const std::string& key);
  // The words of its value part, which the command file's value table
  // lists; none when the file cannot be read.
  std::vector<std::string> extension_value_words(const std::string& key);

  Pronunciation pronounce(const std::string& word);
  // The phones of a word's first pronunciation as bytes; none when the
  // lexicon cannot give them.
  std::optional<std::string> phones_of(const std::string& word);
  const std::string& lexicon_problem() const { return lexicon_problem_; }

 private:
  explicit LintPack(std::string pack_dir) : pack_dir_(std::move(pack_dir)), registry_(pack_dir_) {}

  std::string pack_dir_;
  Vocabulary vocabulary_;
  MagicWordTable magic_words_;
  std::unique_ptr<WordSuggester> suggester_;
  ExtensionRegistry registry_;
  std::optional<std::optional<std::string>> extension_table_;  // outer: read yet
  // Each extension word file as read: its tokens and values, or the problem.
  struct ExtensionFile {
    std::vector<std::string> tokens;
    std::map<std::string, std::int32_t> values;
    std::optional<std::string> problem;
  };
  const ExtensionFile& extension_file(const std::string& key);
  std::map<std::string, ExtensionFile> extension_files_;
  std::unique_ptr<language::Lexicon> lexicon_;
  std::string lexicon_problem_;
};

}  // namespace vrz::lint
