// The wording the configuration checker shares among its checks: "did you
// mean" suggestions, hints for words the user meant as two, the messages for
// malformed continuation marks, and the configuration as the checker reads it.
#pragma once

#include <string>
#include <vector>

#include "config/line_reader.h"

namespace vrz::lint {

// '; did you mean "A", "B" or "C"?', or nothing without suggestions. The
// quotes keep a suggestion apart from the commas of the list and from any
// mark the user's word carried.
std::string did_you_mean(const std::vector<std::string>& suggestions);
// The candidates nearest to word, best first.
std::vector<std::string> suggest_among(const std::vector<std::string>& candidates,
                                       const std::string& word);
std::string continuation_message(const ContinuationFault& fault);
// Why a word of a command may not be one, or nothing: words joined by a tab
// or a no-break space, a number written in digits (with the pack's extension
// keys, through which numbers are spoken, and the command rewritten with the
// first), or a punctuation mark.
std::string unknown_word_hint(const std::string& word, const std::vector<std::string>& extension_keys,
                              const std::vector<std::string>& command_words);
// The compiler finds every key by containment, so a byte-order mark before
// the first key changes nothing for it; the checker takes keys from the start
// of their line, where the mark would stand in the way.
NumberedLines without_byte_order_mark(NumberedLines config);

}  // namespace vrz::lint
