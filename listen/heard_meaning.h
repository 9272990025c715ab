// What the command file makes of a heard word sequence, in the words the
// inspector's sentence listing uses ("magic word", "command 3", "start of
// command 3", ...), or "nothing". A command with an extension also gets the
// value of the extension's words as heard, spoken numbers combined as they
// are said ("two hundred fifty five" is 255).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "proof/expected_language.h"
#include "proof/package.h"
#include "proof/word_graph.h"

namespace vrz::listen {

struct HeardMeaning {
  std::string text;                    // "command 8, value 50", "magic word", "nothing"
  std::optional<std::size_t> command;  // from 1, for a whole command
  std::optional<std::int64_t> value;
  proof::SentenceKind kind = proof::SentenceKind::kNone;
};

class MeaningReader {
 public:
  // The package must hold a decoded network, word file and command file.
  explicit MeaningReader(const proof::Package& package);
  ~MeaningReader();

  HeardMeaning meaning_of(const std::vector<std::string>& words);
  // The texts of the magic words the command file names (their variants
  // left out), in its order.
  std::vector<std::string> magic_words() const;

 private:
  std::optional<std::int64_t> extension_value(std::size_t slot,
                                              const std::vector<std::string>& words) const;

  const proof::Package& package_;
  std::unique_ptr<proof::WordGraph> graph_;
  std::unique_ptr<proof::ExpectedLanguage> expected_;
};

// Adds up the values of spoken number words: a word worth more than what
// came before multiplies it (TWO HUNDRED), any other adds to it.
std::int64_t combine_spoken_values(const std::vector<std::int64_t>& values);

}  // namespace vrz::listen
