// Lists what the recognizer will listen for: every word sequence the network
// accepts, shortest first and in word order within a length, each with what
// the command file makes of it, and their number (counted, not listed, when
// there are many).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "proof/package.h"

namespace vrz::inspect {

struct ListedSentence {
  std::vector<std::string> words;
  std::string meaning;  // "command 3", "magic word", ...; empty without a command file
};

struct SentenceListing {
  std::vector<ListedSentence> sentences;  // at most the limit
  std::uint64_t count = 0;                // the largest value: that many or more
  bool infinite = false;
  bool complete = true;  // false when the network was too large to follow
};

// limit 0 lists every sentence (refused for infinitely many).
SentenceListing list_sentences(const proof::Package& package, std::size_t limit,
                               std::size_t state_limit = 200000);

std::string format_sentence_listing(const SentenceListing& listing, std::size_t limit);

}  // namespace vrz::inspect
