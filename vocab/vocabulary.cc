#include "vocab/vocabulary.h"

#include "driver/diagnostics.h"

namespace vrz {

Vocabulary::Vocabulary(const LineList& words) : words_(words), index_(words.begin(), words.end()) {}

int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, bool warn) {
  if (vocabulary.contains(word)) return 0;
  if (warn) {
    report_warning(5, "Used Lexibank is compatible, but may not use all features of VoderuRodazeze!");
  }
  return -1;
}

}  // namespace vrz
