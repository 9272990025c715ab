/*
 * Numbers words from a counter that the caller keeps; number_word reuses a number found in the
 * index and otherwise takes the next one.
 */
#include "vocab/word_index.h"

#include "common/run_error.h"

namespace vrz {

std::int32_t give_next_number(WordIndex& index, const std::string& word,
                              std::int32_t& next_word_number) {
  // Checked before anything is written, so index and counter are unchanged when this throws; 255
  // is the last number given.
  if (next_word_number >= kFirstExtensionId) {
    throw RunError::error(ExitStatus::kTooManyWords, "Too many different words (Max 256)");
  }
  index[word] = next_word_number;
  return next_word_number++;
}

std::int32_t number_word(WordIndex& index, const std::string& word, std::int32_t& next_word_number) {
  auto it = index.find(word);
  if (it != index.end()) return it->second;
  return give_next_number(index, word, next_word_number);
}

}  // namespace vrz
