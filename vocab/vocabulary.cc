#include "vocab/vocabulary.h"

#include "driver/diagnostics.h"

namespace vrz {

Vocabulary::Vocabulary(LineList words) : words_(std::move(words)) {
  index_.reserve(words_.size());
  for (const std::string& word : words_) index_.insert(word);
}

Vocabulary& Vocabulary::operator=(const Vocabulary& other) {
  if (this != &other) *this = Vocabulary(other.words_);
  return *this;
}

int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, bool warn) {
  if (vocabulary.contains(word)) return 0;
  if (warn) {
    report_warning(5, "Used Lexibank is compatible, but may not use all features of VoderuRodazeze!");
  }
  return -1;
}

}  // namespace vrz
