/*
 * Checks the command sections and the words they bring into the grammar. A section with a command
 * line has that first line looked up word by word; known words and the words of extensions gather
 * in grammar_words_, the commands in commands_. The collision, word-count and pronunciation checks
 * read what was gathered, so they need check_commands to have run first.
 */
#include "lint/linter.h"

#include <algorithm>

#include "config/config_syntax.h"
#include "config/settings_table.h"
#include "vocab/pack_text_format.h"

namespace vrz::lint {

using std::to_string;

void Linter::check_commands() {
  for (const CommandSection& section : configuration_.command_sections()) {
    check_command_section(section);
  }
  if (commands_.empty()) error_at(0, "no command: at least one __COMMAND section is needed");
  for (const LintProblem& problem : repeated_command_problems(commands_, options_.optimizer)) {
    problems_.push_back(problem);
  }
}

void Linter::check_command_section(const CommandSection& section) {
  if (section.lost_last_line) {
    read_[section.end] = true;
    warning(section.end, "this line is left out: the last command of the file loses its last line "
                         "when no key line follows it");
  }
  if (section.repeated_key_line) {
    error(*section.repeated_key_line,
          section.key + " is given again; the compiler keeps only the command below line " +
              to_string(line_of(section.key_line)) + " and would lose this one");
    read_[*section.repeated_key_line] = true;
  }
  if (section.empty()) {
    warning(section.key_line, "__COMMAND" + to_string(section.number) + ": has no command line below it");
    return;
  }
  for (std::size_t i = section.begin; i < section.end; ++i) read_[i] = true;
  // Only the line at section.begin goes on to check_command; the words of further lines are
  // neither looked up nor counted.
  if (section.line_count() > 1) {
    error(section.begin + 1, "command " + to_string(section.number) +
                                 " has more than one line; a command is one line of up to five words");
  }
  check_command(section);
}

namespace {

// A command line of more words than this is far beyond the five a command
// may hold: only its first words are looked at, so that a line of millions
// of words is checked in the time of a short one.
constexpr std::size_t kWordsExamined = 64;

}  // namespace

// Keeps two counts: total takes in every word of the line, recognized only the vocabulary words
// and extension keys among those kept. A line of seven words with one misspelled has recognized at
// 6 and so is still over five.
void Linter::check_command(const CommandSection& section) {
  const std::size_t i = section.begin;
  Command command{section.number, line_of(i), {}};
  std::size_t total = 0;
  for (const std::string& word : command_words(lines_[i])) {
    if (total++ < kWordsExamined) command.words.push_back(word);
  }
  std::size_t recognized = 0;
  for (const std::string& word : command.words) {
    // The length is tested first, so an overlong word gets this one error and is not looked up.
    if (word.size() > kMaxWordLength) {
      error(i, word + " is longer than 31 characters");
    } else if (pack_.vocabulary().contains(word)) {
      ++recognized;
      use_word(word, command.line);
    } else if (pack_.is_extension_key(word)) {
      ++recognized;
      use_extension(word, command.line);
    } else {
      report_unknown_word(i, word, command.words);
    }
  }
  // Words past the first 64 are not looked up, so the full count stands in: a line of 70 unknown
  // words is reported as having 70.
  if (total > kWordsExamined) recognized = total;
  if (recognized > kMaxCommandWords) {
    error(i, "command " + to_string(section.number) + " has " + to_string(recognized) +
                 " words; at most five are allowed");
  }
  // Kept even after errors, unknown words included, so that repetitions and collisions are still
  // found.
  commands_.push_back(std::move(command));
}

// With an unreadable extension table an unknown word may still be an extension key, so single
// words get no verdict: the first one reports the table, later ones return silently.
void Linter::report_unknown_word(std::size_t i, const std::string& word,
                                 const std::vector<std::string>& command_words) {
  if (const auto& problem = pack_.extension_table_problem()) {
    if (!extension_table_reported_) {
      extension_table_reported_ = true;
      error(i, word + " is not in the vocabulary, and the pack's extension table cannot be read: " +
                   *problem);
    }
    return;
  }
  std::vector<std::string> suggestions = pack_.vocabulary_suggester().suggest(word);
  for (const std::string& key : suggest_among(pack_.extension_keys(), word)) {
    suggestions.push_back(key);
  }
  error_suggesting(i, word + " is neither in the vocabulary nor an extension key" +
                          unknown_word_hint(word, pack_.extension_keys(), command_words),
                   word, std::move(suggestions));
}

void Linter::use_word(const std::string& word, std::size_t line) {
  grammar_words_.try_emplace(word, line);
}

void Linter::use_extension(const std::string& key, std::size_t line) {
  // The key is entered before its words are read, so an extension used by several commands is
  // expanded, or its failure reported, just once, at the first use.
  if (!extensions_used_.insert(key).second) return;
  auto words = pack_.extension_words(key);
  if (const std::string* problem = std::get_if<std::string>(&words)) {
    error_at(line, "the words of extension " + key + " cannot be read: " + *problem);
    return;
  }
  for (const std::string& word : std::get<std::vector<std::string>>(words)) {
    if (pack_.vocabulary().contains(word) || grammar_words_.count(word) != 0) {
      use_word(word, line);
    } else {
      error_at(line, "extension " + key + " uses " + word +
                         ", which is not in the vocabulary (the compiler stops with \"Numbers "
                         "are not fully in vocabulary\")");
    }
  }
}

// One-word commands that are also entry words of the magic-word part.
void Linter::check_collisions() {
  for (const Command& command : commands_) {
    if (command.words.size() != 1) continue;
    for (const EntryWord& entry : entries_) {
      if (entry.word != command.words[0]) continue;
      // A variant taken by a command only stops standing for its magic word, which is a warning;
      // the magic word itself and the stabilizers are errors.
      if (entry.kind == EntryKind::kVariant) {
        warning_at(command.line, "command " + to_string(command.number) + " is " + entry.word +
                                     ", a variant of the magic word " + entry.magic_word +
                                     ", which the recognizer then no longer takes for it");
      } else {
        error_at(command.line, "command " + to_string(command.number) + " is " + entry.word +
                                   (entry.kind == EntryKind::kMagicWord ? ", the magic word"
                                                                        : ", a stabilizer word") +
                                   "; a magic word cannot be a command");
      }
    }
  }
}

void Linter::check_word_count() {
  // The set counts a word shared by entries and commands once. _SIL takes one of the 256 places:
  // 255 other words pass, 256 make 257 and are reported.
  std::set<std::string> words{"_SIL"};
  for (const EntryWord& entry : entries_) words.insert(entry.word);
  for (const auto& [word, line] : grammar_words_) words.insert(word);
  if (words.size() > kMaxWords) {
    error_at(0, "the configuration uses " + to_string(words.size()) +
                    " different words with its magic words and extensions; at most 256 fit");
  }
}

void Linter::check_pronunciations() {
  for (const auto& [word, line] : grammar_words_) {
    switch (pack_.pronounce(word)) {
      case Pronunciation::kFine: break;
      // Without a lexicon no word can be judged, so one problem ends the check.
      case Pronunciation::kNoLexicon:
        error_at(0, pack_.lexicon_problem());
        return;
      case Pronunciation::kMissing:
        error_at(line, word + " is in the vocabulary, but the pronunciation dictionary lacks it");
        break;
      case Pronunciation::kBadLetter:
        error_at(line, word + " has a letter outside the pack's alphabet");
        break;
      case Pronunciation::kTooLong:
        error_at(line, "the pronunciation of " + word + " is too long");
        break;
      case Pronunciation::kEmpty:
        warning_at(line, word + " has an empty pronunciation: the recognizer will never hear it");
        break;
    }
  }
}

}  // namespace vrz::lint
