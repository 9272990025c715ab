// The configuration checker's walk over one configuration: each check adds
// its problems with their lines, and run() gives them all in line order. The
// key, setting and magic-word checks are in linter.cc, the command and word
// checks in linter_commands.cc. Tested by config_lint_test.cc.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/line_reader.h"
#include "lint/config_lint.h"
#include "lint/lint_pack.h"
#include "lint/lint_texts.h"
#include "lint/repeated_commands.h"

namespace vrz::lint {

constexpr std::size_t kMaxMagicWords = 2;
constexpr std::size_t kMinVariants = 6;
constexpr std::size_t kMaxWordLength = 31;
constexpr std::size_t kMaxWords = 256;

enum class EntryKind { kMagicWord, kVariant, kStabilizer };

struct EntryWord {
  std::string word;
  EntryKind kind;
  std::string magic_word;  // the magic word it belongs to
  std::size_t line;
};

class Linter {
 public:
  Linter(NumberedLines config, LintPack& pack, const LintOptions& options);

  std::vector<LintProblem> run();
  // After run(): the magic words found in the pack's table, with the
  // variants the fuzzy value adds.
  const std::vector<HeardMagicWord>& heard_magic_words() const { return heard_magic_words_; }

 private:
  std::size_t line_of(std::size_t index) const;
  void add_problem(std::size_t line, Severity severity, std::string message);
  void error_at(std::size_t line, std::string message);
  void warning_at(std::size_t line, std::string message);
  void error(std::size_t index, std::string message) { error_at(line_of(index), std::move(message)); }
  void warning(std::size_t index, std::string message);
  // An error for a misspelling: the message ends in "did you mean ...?".
  void error_suggesting(std::size_t index, std::string message, std::string written,
                        std::vector<std::string> suggestions);
  static std::vector<std::string> known_keys();
  void check_keys();
  // '__NOISE: QUIET' on one line: the compiler never reads the text there.
  void note_text_after_key(std::size_t i, const std::string& key);
  void check_settings();
  void check_setting_value(std::size_t i, const std::string& key, const std::string& value);
  void check_magic_section();
  void add_magic_word(std::size_t i, const std::string& word);
  void add_entry(const EntryWord& entry);
  void check_commands();
  void check_command_section(const CommandSection& section);
  void check_command(const CommandSection& section);
  void report_unknown_word(std::size_t i, const std::string& word,
                           const std::vector<std::string>& command_words);
  void use_word(const std::string& word, std::size_t line);
  void use_extension(const std::string& key, std::size_t line);
  // One-word commands that are also entry words of the magic-word part.
  void check_collisions();
  // Variants heard on their own that no variant group of the command file
  // would list (linter_variant_groups.cc).
  void check_variant_groups();
  std::vector<std::vector<std::string>> variant_groups(const std::set<std::string>& one_word_commands);
  struct KnownAlone;
  KnownAlone known_alone(const std::vector<std::vector<std::string>>& groups);
  void check_word_count();
  void check_pronunciations();
  void check_unread_lines();

  Configuration configuration_;
  const LineList& lines_;
  LintPack& pack_;
  const LintOptions& options_;
  std::vector<bool> read_;
  std::vector<bool> is_key_line_;
  std::vector<LintProblem> problems_;
  std::vector<HeardMagicWord> heard_magic_words_;
  std::vector<EntryWord> entries_;
  std::vector<EntryWord> magic_words_;  // those of the pack's table, in configuration order
  std::vector<Command> commands_;
  std::map<std::string, std::size_t> grammar_words_;  // word to the first line using it
  std::set<std::string> extensions_used_;
  bool extension_table_reported_ = false;
  std::string rule_;  // the check that runs
};

}  // namespace vrz::lint
