/*
 * Reads a language pack for the linter and answers questions about it. open() reads the word list
 * and the magic-word table at once and turns a failed read into text; the extension table, the
 * extension word files, the lexicon and the suggestion index wait for the first call that needs
 * them. Their results are kept in members, failures included, so a later call gets the same answer
 * without another read.
 */
#include "lint/lint_pack.h"

#include "config/line_reader.h"
#include "lint/reader_problem.h"
#include "vocab/extension_word_file.h"
#include "vocab/pack_file_names.h"

namespace vrz::lint {
namespace {

// The longest pronunciation a word model holds.
constexpr std::size_t kMaxWordPhones = 31;

// One of these characters anywhere is enough, so "(red" counts as an operator just as "(" does.
bool is_operator_token(const std::string& token) {
  return token.find_first_of("|()[]") != std::string::npos;
}

}  // namespace

std::variant<std::unique_ptr<LintPack>, std::string> LintPack::open(const std::string& pack_dir,
                                                                    const std::string& word_list) {
  std::unique_ptr<LintPack> pack(new LintPack(pack_dir));
  WordList words;
  LineList compounds;
  const auto problem = reader_problem([&] {
    read_logical_lines(word_list, InputFile::kRequired, words);
    read_magic_word_table(pack_dir + kMagicWordTableFile, pack->magic_words_);
  });
  if (problem) return *problem;
  // The list has to be edited before the next line moves it into the vocabulary.
  strip_underscores(compounds, words);
  pack->vocabulary_ = Vocabulary(std::move(words));
  return pack;
}

const WordSuggester& LintPack::vocabulary_suggester() {
  if (!suggester_) suggester_ = std::make_unique<WordSuggester>(vocabulary_.words());
  return *suggester_;
}

const std::optional<std::string>& LintPack::extension_table_problem() {
  // The outer optional tells whether the table was tried, the inner one holds the problem, so a
  // failed read is not repeated either.
  if (!extension_table_) {
    extension_table_ = reader_problem([&] { registry_.load_extension_table(); });
  }
  return *extension_table_;
}

bool LintPack::is_extension_key(const std::string& word) {
  if (extension_table_problem()) return false;
  return registry_.files.count(word) != 0;
}

const std::vector<std::string>& LintPack::extension_keys() {
  extension_table_problem();
  return registry_.keys;
}

const LintPack::ExtensionFile& LintPack::extension_file(const std::string& key) {
  // files.at() below throws for a key the table lacks, so callers test is_extension_key() first.
  // The entry is added before the read and keeps its problem, so a file that failed is not opened
  // again.
  auto [entry, added] = extension_files_.try_emplace(key);
  ExtensionFile& file = entry->second;
  if (added) {
    file.problem = reader_problem([&] {
      read_extension_word_file(file.tokens, file.values, pack_dir_ + registry_.files.at(key),
                               registry_.end_marker);
    });
  }
  return file;
}

std::variant<std::vector<std::string>, std::string> LintPack::extension_words(const std::string& key) {
  // An unreadable table gives this answer too, since is_extension_key() is then false for every
  // word.
  if (!is_extension_key(key)) return "no extension " + key;
  const ExtensionFile& file = extension_file(key);
  if (file.problem) return *file.problem;
  std::vector<std::string> words;
  for (const std::string& token : file.tokens) {
    if (!is_operator_token(token)) words.push_back(token);
  }
  return words;
}

std::vector<std::string> LintPack::extension_value_words(const std::string& key) {
  std::vector<std::string> words;
  if (!is_extension_key(key)) return words;
  const ExtensionFile& file = extension_file(key);
  if (file.problem) return words;
  for (const auto& [word, value] : file.values) words.push_back(word);
  return words;
}

std::optional<std::string> LintPack::phones_of(const std::string& word) {
  // This call also creates lexicon_, which the lookup below dereferences.
  if (pronounce(word) != Pronunciation::kFine) return std::nullopt;
  language::PhoneSequence phones;
  lexicon_->lookup_pronunciation(word, 1, phones);
  return std::string(phones.begin(), phones.end());
}

Pronunciation LintPack::pronounce(const std::string& word) {
  if (!lexicon_) {
    lexicon_ = std::make_unique<language::Lexicon>();
    // lexicon_ is already set here, so a failed load is not tried again; the non-empty problem
    // text marks the failure for later calls.
    if (lexicon_->load_lexicon(pack_dir_, "", "", language::PronunciationSource::kPackLexicon) != 0) {
      lexicon_problem_ = std::string("the pack's pronunciation lexicon (") + language::kDictionaryFile +
                         ", " + language::kPhoneTableFile + ", " + language::kAlphabetFile +
                         ") cannot be loaded";
    }
  }
  if (!lexicon_problem_.empty()) return Pronunciation::kNoLexicon;
  if (word.find('+') != std::string::npos) return Pronunciation::kMissing;
  language::PhoneSequence phones;
  switch (lexicon_->lookup_pronunciation(word, 1, phones)) {
    case 0: break;
    case 4: return Pronunciation::kMissing;
    case 1: return Pronunciation::kBadLetter;
    default: return Pronunciation::kTooLong;
  }
  if (phones.empty()) return Pronunciation::kEmpty;
  // 31 phones still pass, 32 are too long.
  if (phones.size() > kMaxWordPhones) return Pronunciation::kTooLong;
  return Pronunciation::kFine;
}

}  // namespace vrz::lint
