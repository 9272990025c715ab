#include "lint/lint_texts.h"

#include <algorithm>
#include <string_view>

#include "lint/word_suggester.h"

namespace vrz::lint {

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

}  // namespace vrz::lint
