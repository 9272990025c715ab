#include "lint/lint_texts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "lint/word_suggester.h"

namespace vrz::lint {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "A", "A or B", "A, B or C".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
  }
  return text;
}

// The recognizer hears words: a number in digits is spoken through one of
// the pack's extension keys, which the command then names in its place.
std::string digits_hint(const std::string& word, const std::vector<std::string>& extension_keys,
                        const std::vector<std::string>& command_words) {
  if (extension_keys.empty()) {
    return " (the recognizer cannot hear digits, and this pack has no extension key for numbers)";
  }
  const std::string keys =
      (extension_keys.size() == 1 ? "the pack's number key " : "one of the pack's extension keys ") +
      listed(extension_keys);
  if (!std::all_of(word.begin(), word.end(), is_digit)) {
    return " (the recognizer cannot hear digits; numbers are spoken through " + keys + ")";
  }
  std::string example;
  for (const std::string& command_word : command_words) {
    example += (example.empty() ? "" : " ") + (command_word == word ? extension_keys.front() : command_word);
  }
  return " (the recognizer cannot hear " + word + ", a number written in digits; write " + keys +
         " in its place, as in " + quoted(example) + ")";
}

// The marks of a word, each once and quoted. The apostrophe, the hyphen and
// the underscore may belong to a word of the vocabulary.
std::string punctuation_marks(const std::string& word) {
  std::vector<std::string> marks;
  for (char c : word) {
    const std::string mark = quoted(std::string(1, c));
    if (std::ispunct(static_cast<unsigned char>(c)) && c != '\'' && c != '-' && c != '_' &&
        std::find(marks.begin(), marks.end(), mark) == marks.end()) {
      marks.push_back(mark);
    }
  }
  return listed(marks);
}

}  // namespace

std::string did_you_mean(const std::vector<std::string>& suggestions) {
  if (suggestions.empty()) return "";
  std::vector<std::string> shown;
  for (const std::string& suggestion : suggestions) shown.push_back(quoted(suggestion));
  return "; did you mean " + listed(shown) + "?";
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

std::string unknown_word_hint(const std::string& word, const std::vector<std::string>& extension_keys,
                              const std::vector<std::string>& command_words) {
  if (word.find('\t') != std::string::npos || word.find("\xC2\xA0") != std::string::npos) {
    return " (a tab or a no-break space joins words; separate them with spaces)";
  }
  if (std::any_of(word.begin(), word.end(), is_digit)) return digits_hint(word, extension_keys, command_words);
  const std::string marks = punctuation_marks(word);
  if (!marks.empty()) return " (the recognizer hears no punctuation; leave out " + marks + ")";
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

}  // namespace vrz::lint
