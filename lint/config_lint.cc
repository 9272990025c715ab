#include "lint/config_lint.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "config/config_lookup.h"
#include "config/settings_table.h"
#include "lint/lint_pack.h"
#include "config/config_syntax.h"
#include "config/line_reader.h"
#include "vocab/pack_file_names.h"
#include "vocab/pack_text_format.h"

namespace vrz::lint {
namespace {

using std::to_string;

constexpr std::size_t kMaxMagicWords = 2;
constexpr std::size_t kMinVariants = 6;
constexpr std::size_t kMaxWordLength = 31;
constexpr std::size_t kMaxWords = 256;

std::string did_you_mean(const std::vector<std::string>& suggestions) {
  if (suggestions.empty()) return "";
  std::string text = "; did you mean ";
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == suggestions.size() ? " or " : ", ") + suggestions[i];
  }
  return text + "?";
}

std::vector<std::string> suggest_among(const std::vector<std::string>& candidates,
                                       const std::string& word) {
  return WordSuggester(candidates).suggest(word);
}

std::string continuation_message(const ContinuationFault& fault) {
  return fault.kind == ContinuationFault::Kind::kMarkNotAtEnd
             ? "the line-continuation mark must be exactly two backslashes at the very end of "
               "the line (no blank after them)"
             : "a line that continues must end in two backslashes, not one";
}

// Why a word the user meant may not be one: words joined by a tab or a
// no-break space, or a number written in digits.
std::string unknown_word_hint(const std::string& word) {
  if (word.find('\t') != std::string::npos || word.find("\xC2\xA0") != std::string::npos) {
    return " (a tab or a no-break space joins words; separate them with spaces)";
  }
  if (std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return " (numbers are spoken through an extension key, not written in digits)";
  }
  return "";
}

// The compiler finds every key by containment, so a byte-order mark before
// the first key changes nothing for it; here keys are taken from the start
// of their line, where the mark would stand in the way.
NumberedLines without_byte_order_mark(NumberedLines config) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (!config.lines.empty() && config.lines[0].starts_with(kMark)) config.lines[0].erase(0, kMark.size());
  return config;
}

enum class EntryKind { kMagicWord, kVariant, kStabilizer };

struct EntryWord {
  std::string word;
  EntryKind kind;
  std::string magic_word;  // the magic word it belongs to
  std::size_t line;
};

struct Command {
  std::size_t number;
  std::size_t line;
  std::vector<std::string> words;  // as written
};

class Linter {
 public:
  Linter(NumberedLines config, LintPack& pack, const LintOptions& options)
      : config_(without_byte_order_mark(std::move(config))), lines_(config_.lines), pack_(pack),
        options_(options), read_(lines_.size(), false) {}

  std::vector<LintProblem> run() {
    for (const ContinuationFault& fault : config_.continuation_faults) {
      error_at(fault.line, continuation_message(fault));
    }
    check_keys();
    check_settings();
    check_magic_section();
    check_commands();
    check_collisions();
    check_word_count();
    check_pronunciations();
    check_unread_lines();
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const LintProblem& a, const LintProblem& b) { return a.line < b.line; });
    return problems_;
  }

 private:
  std::size_t line_of(std::size_t index) const {
    return index < config_.line_numbers.size() ? config_.line_numbers[index] : 0;
  }
  void error_at(std::size_t line, std::string message) {
    problems_.push_back({line, Severity::kError, std::move(message)});
  }
  void warning_at(std::size_t line, std::string message) {
    problems_.push_back({line, Severity::kWarning, std::move(message)});
  }
  void error(std::size_t index, std::string message) { error_at(line_of(index), std::move(message)); }
  void warning(std::size_t index, std::string message) {
    warning_at(line_of(index), std::move(message));
  }

  static std::vector<std::string> known_keys() {
    std::vector<std::string> keys = SettingsTable::setting_keys();
    keys.push_back("__FUZZY:");
    keys.emplace_back(kMagicMarker);
    for (std::size_t n = 1; n <= kCommandKeys; ++n) keys.push_back(command_key(n));
    return keys;
  }

  void check_keys() {
    const std::vector<std::string> keys = known_keys();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const std::string key = key_of_line(lines_[i]);
      if (key.empty()) continue;
      read_[i] = true;
      if (SettingsTable::is_setting_key(key) || SettingsTable::is_other_key(key)) {
        note_text_after_key(i, key);
        continue;
      }
      error(i, "unknown key \"" + key + "\"" + did_you_mean(suggest_among(keys, key)));
      if (i + 1 < lines_.size() && key_of_line(lines_[i + 1]).empty()) read_[i + 1] = true;
    }
  }

  // '__NOISE: QUIET' on one line: the compiler never reads the text there.
  void note_text_after_key(std::size_t i, const std::string& key) {
    if (key == "__FUZZY:") {
      warning(i, "__FUZZY: has no effect; the compiler's --fuzzy option sets the fuzzy value");
      if (i + 1 < lines_.size() && key_of_line(lines_[i + 1]).empty()) read_[i + 1] = true;
      return;
    }
    const std::size_t colon = lines_[i].find(':');
    if (colon != std::string::npos && colon + 1 < lines_[i].size()) {
      warning(i, "the text after \"" + key + "\" on its own line is never read; write it on the "
                 "line below the key");
    }
  }

  void check_settings() {
    for (const std::string& key : SettingsTable::setting_keys()) {
      const std::size_t at = find_line(lines_, 0, key);
      if (at == lines_.size()) continue;
      if (at + 1 == lines_.size()) {
        warning(at, key + " is the last line, so it has no value; the default " +
                        SettingsTable::default_word(key) + " applies");
      } else {
        read_[at + 1] = true;
        check_setting_value(at + 1, key, lines_[at + 1]);
      }
      const std::size_t again = find_line(lines_, at + 1, key);
      if (again != lines_.size()) {
        warning(again, key + " is given again; only the first one (line " + to_string(line_of(at)) +
                           ") counts");
      }
    }
  }

  void check_setting_value(std::size_t i, const std::string& key, const std::string& value) {
    const std::vector<std::string> allowed = SettingsTable::allowed_words(key);
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return;
    std::string list;
    for (const std::string& word : allowed) list += (list.empty() ? "" : ", ") + word;
    std::string message = "\"" + value + "\" is not a value of " + key;
    if (!key_of_line(value).empty()) message += " (a key line stands where its value belongs)";
    error(i, message + "; allowed: " + list + did_you_mean(suggest_among(allowed, value)));
  }

  void check_magic_section() {
    const std::size_t marker = find_line(lines_, 0, std::string(kMagicMarker));
    if (marker == lines_.size()) {
      error_at(0, "no \"__MAGIC WORD:\" line; the compiler stops with \"Wrong grammar for Magic Word\"");
      return;
    }
    if (marker + 1 == lines_.size()) {
      error(marker, "the magic word is missing below \"__MAGIC WORD:\"");
      return;
    }
    const std::size_t end = find_line(lines_, marker + 1, std::string(kCommandMarker));
    if (end - marker - 1 > kMaxMagicWords) {
      error(marker + 1 + kMaxMagicWords,
            "more than two magic words: every line between \"__MAGIC WORD:\" and the first command "
            "counts as one (settings belong after the commands)");
    }
    for (std::size_t i = marker + 1; i < end; ++i) {
      read_[i] = true;
      if (key_of_line(lines_[i]).empty()) add_magic_word(i, lines_[i]);
    }
  }

  void add_magic_word(std::size_t i, const std::string& word) {
    auto found = pack_.magic_words().find(word);
    if (found == pack_.magic_words().end()) {
      std::vector<std::string> candidates;
      for (const auto& entry : pack_.magic_words()) candidates.push_back(entry.first);
      error(i, word + " is not a magic word of this pack" + did_you_mean(suggest_among(candidates, word)));
      return;
    }
    const std::vector<std::string>& variants = found->second;
    if (variants.size() < kMinVariants) {
      error(i, "the pack gives " + word + " only " + to_string(variants.size()) +
                   " variants, the compiler needs six or more");
      return;
    }
    add_entry({word, EntryKind::kMagicWord, word, line_of(i)});
    const std::int32_t fuzzy = std::min(options_.fuzzy, static_cast<std::int32_t>(kLargestFuzzy));
    std::vector<std::string> heard_variants;  // in the table's order
    for (std::int32_t k = 6; k > 6 - fuzzy; --k) {
      if (static_cast<std::size_t>(k) < variants.size()) {
        add_entry({variants[k], EntryKind::kVariant, word, line_of(i)});
        if (pack_.vocabulary().contains(variants[k])) heard_variants.insert(heard_variants.begin(), variants[k]);
      }
    }
    warn_unlisted_variants(i, word, heard_variants);
    for (const std::string& stabilizer : stabilizer_word_list()) {
      if (!stabilizer.empty() && pack_.vocabulary().contains(stabilizer)) {
        add_entry({stabilizer, EntryKind::kStabilizer, word, line_of(i)});
      }
    }
  }

  // A variant group of the command file holds five variants; at fuzzy 6
  // and 7 the recognizer hears more, which the device does not take for the
  // magic word.
  void warn_unlisted_variants(std::size_t i, const std::string& word,
                              const std::vector<std::string>& heard_variants) {
    if (heard_variants.size() <= kMaxCommandWords) return;
    std::string extra;
    for (std::size_t k = kMaxCommandWords; k < heard_variants.size(); ++k) {
      extra += (extra.empty() ? "" : " and ") + heard_variants[k];
    }
    warning(i, "at fuzzy value " + to_string(options_.fuzzy) + " the recognizer also hears " + extra +
                   ", which the command file does not list as variants of " + word);
  }

  void add_entry(const EntryWord& entry) {
    for (const EntryWord& known : entries_) {
      if (known.word == entry.word) return;
    }
    entries_.push_back(entry);
    if (pack_.vocabulary().contains(entry.word)) {
      use_word(entry.word, entry.line);
      return;
    }
    if (entry.kind == EntryKind::kMagicWord) {
      error_at(entry.line, "the magic word " + entry.word +
                               " is not in the vocabulary: the recognizer would not listen for it");
    } else if (entry.kind == EntryKind::kVariant) {
      warning_at(entry.line, "the variant " + entry.word + " of " + entry.magic_word +
                                 " is not in the vocabulary and is left out");
    }
  }

  void check_commands() {
    for (std::size_t n = 1; n <= kCommandKeys; ++n) {
      const std::size_t key_line = find_line(lines_, 0, command_key(n));
      if (key_line == lines_.size()) continue;
      const std::size_t start = key_line + 1;
      std::size_t end = find_line(lines_, start, ":");
      if (end == lines_.size() && end - start > 1) {
        --end;
        read_[end] = true;
        warning(end, "this line is left out: the last command of the file loses its last line "
                     "when no key line follows it");
      }
      const std::size_t again = find_line(lines_, key_line + 1, command_key(n));
      if (again != lines_.size()) {
        error(again, command_key(n) + " is given again; the compiler keeps only the command below line " +
                         to_string(line_of(key_line)) + " and would lose this one");
        read_[again] = true;
      }
      if (start >= end) {
        warning(key_line, "__COMMAND" + to_string(n) + ": has no command line below it");
        continue;
      }
      for (std::size_t i = start; i < end; ++i) read_[i] = true;
      if (end - start > 1) {
        error(start + 1, "command " + to_string(n) + " has more than one line; a command is one "
                         "line of up to five words");
      }
      check_command(n, start);
    }
    if (commands_.empty()) error_at(0, "no command: at least one __COMMAND section is needed");
  }

  void check_command(std::size_t number, std::size_t i) {
    Command command{number, line_of(i), split_at_blanks(lines_[i])};
    std::size_t recognized = 0;
    for (const std::string& word : command.words) {
      if (word.size() > kMaxWordLength) {
        error(i, word + " is longer than 31 characters");
      } else if (pack_.vocabulary().contains(word)) {
        ++recognized;
        use_word(word, command.line);
      } else if (pack_.is_extension_key(word)) {
        ++recognized;
        use_extension(word, command.line);
      } else {
        report_unknown_word(i, word);
      }
    }
    if (recognized > kMaxCommandWords) {
      error(i, "command " + to_string(number) + " has " + to_string(recognized) +
                   " words; at most five are allowed");
    }
    for (const Command& earlier : commands_) {
      if (earlier.words == command.words) {
        error(i, "command " + to_string(number) + " repeats command " + to_string(earlier.number) +
                     " (line " + to_string(earlier.line) + ")");
        break;
      }
    }
    commands_.push_back(std::move(command));
  }

  void report_unknown_word(std::size_t i, const std::string& word) {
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
    error(i, word + " is neither in the vocabulary nor an extension key" + unknown_word_hint(word) +
                 did_you_mean(suggestions));
  }

  void use_word(const std::string& word, std::size_t line) {
    grammar_words_.try_emplace(word, line);
  }

  void use_extension(const std::string& key, std::size_t line) {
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
  void check_collisions() {
    for (const Command& command : commands_) {
      if (command.words.size() != 1) continue;
      for (const EntryWord& entry : entries_) {
        if (entry.word != command.words[0]) continue;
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

  void check_word_count() {
    std::set<std::string> words{"_SIL"};
    for (const EntryWord& entry : entries_) words.insert(entry.word);
    for (const auto& [word, line] : grammar_words_) words.insert(word);
    if (words.size() > kMaxWords) {
      error_at(0, "the configuration uses " + to_string(words.size()) +
                      " different words with its magic words and extensions; at most 256 fit");
    }
  }

  void check_pronunciations() {
    for (const auto& [word, line] : grammar_words_) {
      switch (pack_.pronounce(word)) {
        case Pronunciation::kFine: break;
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

  void check_unread_lines() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!read_[i]) warning(i, "this line belongs to no key and is read by nothing");
    }
  }

  NumberedLines config_;
  const LineList& lines_;
  LintPack& pack_;
  const LintOptions& options_;
  std::vector<bool> read_;
  std::vector<LintProblem> problems_;
  std::vector<EntryWord> entries_;
  std::vector<Command> commands_;
  std::map<std::string, std::size_t> grammar_words_;  // word to the first line using it
  std::set<std::string> extensions_used_;
  bool extension_table_reported_ = false;
};

}  // namespace

std::size_t LintResult::count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(problems.begin(), problems.end(), [&](const LintProblem& p) {
    return p.severity == severity;
  }));
}

LintResult lint_configuration(const std::string& config_path, const LintOptions& options) {
  std::ifstream in(config_path, std::ios::binary);
  if (!in.is_open()) {
    LintResult result;
    result.fatal = "cannot open the configuration " + config_path;
    return result;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return lint_configuration_text(content.str(), options);
}

LintResult lint_configuration_text(std::string content, const LintOptions& options) {
  LintResult result;
  NumberedLines config = read_numbered_lines(std::move(content), ContinuationFaults::kCollect);
  std::string pack_dir = options.pack_dir;
  if (pack_dir.empty() || pack_dir.back() != '/') pack_dir += '/';
  const std::string word_list = options.word_list.empty() ? pack_dir + kWordListFile : options.word_list;
  auto pack = LintPack::open(pack_dir, word_list);
  if (const std::string* problem = std::get_if<std::string>(&pack)) {
    result.fatal = "cannot read the language pack: " + *problem;
    return result;
  }
  result.problems = Linter(std::move(config), *std::get<std::unique_ptr<LintPack>>(pack), options).run();
  return result;
}

namespace {

std::string problem_line(const std::string& config_path, const LintProblem& problem) {
  std::string line = config_path;
  if (problem.line != 0) line += ":" + to_string(problem.line);
  return line + ": " + (problem.severity == Severity::kError ? "error" : "warning") + ": " +
         problem.message + "\n";
}

// The lint command line for the same configuration, pack, word list and fuzzy value.
std::string lint_command(const std::string& config_path, const LintOptions& options) {
  std::string command = "voderurodazeze-inspect lint " + config_path + " -d " + options.pack_dir;
  std::string pack_dir = options.pack_dir;
  if (pack_dir.empty() || pack_dir.back() != '/') pack_dir += '/';
  if (!options.word_list.empty() && options.word_list != pack_dir + kWordListFile) {
    command += " -w " + options.word_list;
  }
  if (options.fuzzy != LintOptions{}.fuzzy) command += " -z " + to_string(options.fuzzy);
  return command;
}

}  // namespace

std::string format_lint_errors(const std::string& config_path, const LintResult& result,
                               const LintOptions& options, std::size_t limit) {
  if (result.fatal) return "";
  std::string text;
  std::size_t listed = 0;
  for (const LintProblem& problem : result.problems) {
    if (problem.severity != Severity::kError) continue;
    if (listed++ == limit) {
      return text + "run '" + lint_command(config_path, options) + "' for the whole list\n";
    }
    text += problem_line(config_path, problem);
  }
  return text;
}

std::string format_lint_result(const std::string& config_path, const LintResult& result) {
  std::ostringstream out;
  if (result.fatal) {
    out << config_path << ": " << *result.fatal << "\n";
    return out.str();
  }
  for (const LintProblem& problem : result.problems) out << problem_line(config_path, problem);
  const std::size_t errors = result.count(Severity::kError);
  const std::size_t warnings = result.count(Severity::kWarning);
  out << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning: " : " warnings: ")
      << (errors == 0 ? "the configuration will compile" : "the configuration will not compile")
      << "\n";
  return out.str();
}

}  // namespace vrz::lint
