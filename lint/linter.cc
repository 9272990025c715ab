/*
 * Checks a configuration line by line against the pack and collects the problems found. run()
 * calls the checks one after another; they share problems_, the name of the running rule, and one
 * flag per line telling whether something has read it. The key, setting and magic-word checks set
 * those flags as they go, and the last check reports the lines still unflagged. Magic words are
 * also gathered, with their variants and stabilizers, into a list of entry words that holds each
 * word once.
 */
#include "lint/linter.h"

#include <algorithm>
#include <utility>

#include "config/config_syntax.h"
#include "config/settings_table.h"
#include "lint/magic_word_ranking.h"
#include "vocab/magic_word_variants.h"

namespace vrz::lint {

using std::to_string;

// The initializers after the first build on configuration_ and lines_, so those two must be
// declared ahead of the members that use them. The byte-order mark is gone before lines_ is taken.
Linter::Linter(NumberedLines config, LintPack& pack, const LintOptions& options)
    : configuration_(without_byte_order_mark(std::move(config))),
      lines_(configuration_.lines()),
      pack_(pack),
      options_(options),
      read_(lines_.size(), false),
      is_key_line_(lines_.size(), false) {
  for (const std::size_t index : configuration_.key_lines()) is_key_line_[index] = true;
}

std::vector<LintProblem> Linter::run() {
  // add_problem() stamps the current rule_ on each problem, so it has to be set before anything is
  // reported.
  rule_ = "continuation";
  for (const ContinuationFault& fault : configuration_.continuation_faults()) {
    error_at(fault.line, continuation_message(fault));
  }
  // Each check names the problems it finds after itself.
  const std::pair<const char*, void (Linter::*)()> checks[] = {
      {"keys", &Linter::check_keys},
      {"settings", &Linter::check_settings},
      {"magic-words", &Linter::check_magic_section},
      {"commands", &Linter::check_commands},
      {"collisions", &Linter::check_collisions},
      {"variant-groups", &Linter::check_variant_groups},
      {"word-count", &Linter::check_word_count},
      {"pronunciations", &Linter::check_pronunciations},
      {"unread-lines", &Linter::check_unread_lines},
  };
  // The order matters: check_unread_lines must stay last, because it reports whatever the checks
  // before it left unmarked in read_.
  for (const auto& [rule, check] : checks) {
    rule_ = rule;
    (this->*check)();
  }
  std::stable_sort(problems_.begin(), problems_.end(),
                   [](const LintProblem& a, const LintProblem& b) { return a.line < b.line; });
  return problems_;
}

// An index is a position in lines_, counted from 0; the line is the number shown to the user. The
// _at methods take the line, warning() takes the index.
std::size_t Linter::line_of(std::size_t index) const { return configuration_.line_number(index); }

void Linter::add_problem(std::size_t line, Severity severity, std::string message) {
  LintProblem& problem = problems_.emplace_back();
  problem.line = line;
  problem.severity = severity;
  problem.message = std::move(message);
  problem.rule = rule_;
}

void Linter::error_at(std::size_t line, std::string message) {
  add_problem(line, Severity::kError, std::move(message));
}

void Linter::warning_at(std::size_t line, std::string message) {
  add_problem(line, Severity::kWarning, std::move(message));
}

void Linter::warning(std::size_t index, std::string message) {
  warning_at(line_of(index), std::move(message));
}

void Linter::error_suggesting(std::size_t index, std::string message, std::string written,
                              std::vector<std::string> suggestions) {
  // The message uses the suggestions before they are moved away below, and the two lines that
  // follow complete the problem just added.
  error(index, message + did_you_mean(suggestions));
  problems_.back().written = std::move(written);
  problems_.back().suggestions = std::move(suggestions);
}

// These keys serve as candidates for suggestions; whether a key is known is decided in
// check_keys() by SettingsTable.
std::vector<std::string> Linter::known_keys() {
  std::vector<std::string> keys = SettingsTable::setting_keys();
  keys.push_back("__FUZZY:");
  keys.emplace_back(kMagicMarker);
  for (std::size_t n = 1; n <= kCommandKeys; ++n) keys.push_back(command_key(n));
  return keys;
}

namespace {

// "__COMMAND41:" or "__COMMAND0:": a command key numbered beyond the keys
// there are, where the nearest keys by spelling would mislead.
bool is_command_key_out_of_range(const std::string& key) {
  if (!key.starts_with(kCommandMarker) || !key.ends_with(':')) return false;
  const std::string digits = key.substr(kCommandMarker.size(), key.size() - kCommandMarker.size() - 1);
  std::size_t number = 0;  // held just beyond the last key, however many digits follow
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    // Without the cap a long run of digits could wrap around to a number within the range. Once
    // the cap is reached, further digits leave it there.
    number = std::min(number * 10 + static_cast<std::size_t>(c - '0'), kCommandKeys + 1);
  }
  // A key without digits is not out of range, so it gets the suggestions by spelling instead.
  return !digits.empty() && (number == 0 || number > kCommandKeys);
}

}  // namespace

void Linter::check_keys() {
  const std::vector<std::string> keys = known_keys();
  for (const std::size_t i : configuration_.key_lines()) {
    const std::string key = configuration_.key_at(i);
    read_[i] = true;
    if (SettingsTable::is_setting_key(key) || SettingsTable::is_other_key(key)) {
      note_text_after_key(i, key);
      continue;
    }
    if (is_command_key_out_of_range(key)) {
      error(i, "unknown key \"" + key + "\": commands are numbered " + command_key(1) + " to " +
                   command_key(kCommandKeys) + ", so a configuration holds at most " +
                   to_string(kCommandKeys));
    } else {
      error_suggesting(i, "unknown key \"" + key + "\"", key, suggest_among(keys, key));
    }
    // The line below an unknown key is taken as its value, so that one mistake is not reported a
    // second time as an unread line. A key line there is left to its own turn in the loop.
    if (i + 1 < lines_.size() && !is_key_line_[i + 1]) read_[i + 1] = true;
  }
}

// '__NOISE: QUIET' on one line: the compiler never reads the text there.
void Linter::note_text_after_key(std::size_t i, const std::string& key) {
  if (key == "__FUZZY:") {
    warning(i, "__FUZZY: has no effect; the compiler's --fuzzy option sets the fuzzy value");
    if (i + 1 < lines_.size() && !is_key_line_[i + 1]) read_[i + 1] = true;
    return;
  }
  const std::size_t colon = lines_[i].find(':');
  // In "__NOISE: QUIET" the colon is at 7 and the length is 14, so text follows; in "__NOISE:" the
  // length is 8 and nothing does.
  if (colon != std::string::npos && colon + 1 < lines_[i].size()) {
    warning(i, "the text after \"" + key + "\" on its own line is never read; write it on the "
               "line below the key");
  }
}

void Linter::check_settings() {
  for (const SettingLine& setting : configuration_.setting_lines()) {
    // A setting that is not in the configuration needs no check.
    if (!setting.key_line) continue;
    const std::string& key = setting.key;
    if (!setting.value_line) {
      warning(*setting.key_line, key + " is the last line, so it has no value; the default " +
                                     SettingsTable::default_word(key) + " applies");
    } else {
      // The value line counts as read even when its value turns out to be wrong, so it gets one
      // problem and not two.
      read_[*setting.value_line] = true;
      check_setting_value(*setting.value_line, key, lines_[*setting.value_line]);
    }
    if (setting.repeated_key_line) {
      warning(*setting.repeated_key_line, key + " is given again; only the first one (line " +
                                              to_string(line_of(*setting.key_line)) + ") counts");
    }
  }
}

void Linter::check_setting_value(std::size_t i, const std::string& key, const std::string& value) {
  const std::vector<std::string> allowed = SettingsTable::allowed_words(key);
  // The comparison is exact, so a different case or a stray blank makes the value wrong.
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return;
  std::string list;
  for (const std::string& word : allowed) list += (list.empty() ? "" : ", ") + word;
  std::string message = "\"" + value + "\" is not a value of " + key;
  // A key with its value left out takes the next key line as its value; this addition points at
  // the real cause.
  if (is_key_line_[i]) message += " (a key line stands where its value belongs)";
  error_suggesting(i, message + "; allowed: " + list, value, suggest_among(allowed, value));
}

void Linter::check_magic_section() {
  const std::optional<MagicSection>& section = configuration_.magic_section();
  if (!section) {
    error_at(0, "no \"__MAGIC WORD:\" line; the compiler stops with \"Wrong grammar for Magic Word\"");
    return;
  }
  // The marker is the last line of the configuration. This differs from the empty section below,
  // where further lines follow the marker.
  if (section->begin == lines_.size()) {
    error(section->marker, "the magic word is missing below \"__MAGIC WORD:\"");
    return;
  }
  if (section->size() == 0) {
    // The grammar's entry rule is then an empty choice, which the network
    // compiler cannot parse.
    error(section->marker, "no magic word between \"__MAGIC WORD:\" and the first command; the compiler "
                           "stops with \"Grammar doesnot fit to pre-learned vocabulary\"");
    return;
  }
  if (section->size() > kMaxMagicWords) {
    // The problem is put on the first line beyond the limit. The loop below still takes in every
    // line of the section, the surplus ones included.
    error(section->begin + kMaxMagicWords,
          "more than two magic words: every line between \"__MAGIC WORD:\" and the first command "
          "counts as one (settings belong after the commands)");
  }
  for (std::size_t i = section->begin; i < section->end; ++i) {
    read_[i] = true;
    // A key line inside the section is marked as read but not taken for a magic word.
    if (!is_key_line_[i]) add_magic_word(i, lines_[i]);
  }
}

void Linter::add_magic_word(std::size_t i, const std::string& word) {
  auto found = pack_.magic_words().find(word);
  if (found == pack_.magic_words().end()) {
    std::vector<std::string> candidates;
    for (const auto& entry : pack_.magic_words()) candidates.push_back(entry.first);
    std::string list;
    // This list ranks the pack's magic words with the help of their phones, while the suggestions
    // in the problem come from suggest_among().
    for (const std::string& magic : magic_words_nearest_first(
             pack_.magic_words(), word, [&](const std::string& w) { return pack_.phones_of(w); })) {
      list += (list.empty() ? "" : ", ") + magic;
    }
    error_suggesting(i, word + " is not a magic word of this pack" +
                            (list.empty() ? "" : "; its magic words, nearest first: " + list),
                     word, suggest_among(candidates, word));
    return;
  }
  const std::vector<std::string>& variants = found->second;
  // A word turned away here or above is not recorded, so it adds nothing to magic_words_,
  // heard_magic_words_ or entries_.
  if (variants.size() < kMinVariants) {
    error(i, "the pack gives " + word + " only " + to_string(variants.size()) +
                 " variants, the compiler needs six or more");
    return;
  }
  magic_words_.push_back({word, EntryKind::kMagicWord, word, line_of(i)});
  // The magic word goes in before its variants and stabilizers: add_entry() keeps the first entry
  // of a word, so a variant spelled like it cannot take its place.
  add_entry(magic_words_.back());
  std::vector<std::string> heard_variants;  // in the table's order
  for (const std::string& variant : fuzzy_variants(variants, options_.fuzzy)) {
    add_entry({variant, EntryKind::kVariant, word, line_of(i)});
    // Inserting at the front reverses the order in which fuzzy_variants() gives them: A, B, C end
    // up as C, B, A.
    if (pack_.vocabulary().contains(variant)) heard_variants.insert(heard_variants.begin(), variant);
  }
  heard_magic_words_.push_back({word, line_of(i), heard_variants});
  for (const std::string& stabilizer : stabilizer_word_list()) {
    // A stabilizer outside the vocabulary is dropped without a message, unlike a variant.
    if (!stabilizer.empty() && pack_.vocabulary().contains(stabilizer)) {
      add_entry({stabilizer, EntryKind::kStabilizer, word, line_of(i)});
    }
  }
}

// Keeps one entry for each word. A repeated word returns early, so its vocabulary check and
// message are not repeated; the exception is a variant that becomes a magic word, which is checked
// again under its new kind.
void Linter::add_entry(const EntryWord& entry) {
  auto known = std::find_if(entries_.begin(), entries_.end(),
                            [&](const EntryWord& e) { return e.word == entry.word; });
  if (known == entries_.end()) {
    entries_.push_back(entry);
  } else if (known->kind == EntryKind::kVariant && entry.kind == EntryKind::kMagicWord) {
    // The second magic word is a variant of the first: it is a magic word all
    // the same, which a one-word command may not repeat.
    *known = entry;
  } else {
    return;
  }
  if (pack_.vocabulary().contains(entry.word)) {
    use_word(entry.word, entry.line);
    return;
  }
  // A missing magic word is an error, a missing variant only a warning. The entry stays in
  // entries_ in both cases.
  if (entry.kind == EntryKind::kMagicWord) {
    error_at(entry.line, "the magic word " + entry.word +
                             " is not in the vocabulary: the recognizer would not listen for it");
  } else if (entry.kind == EntryKind::kVariant) {
    warning_at(entry.line, "the variant " + entry.word + " of " + entry.magic_word +
                               " is not in the vocabulary and is left out");
  }
}

void Linter::check_unread_lines() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!read_[i]) warning(i, "this line belongs to no key and is read by nothing");
  }
}

}  // namespace vrz::lint
