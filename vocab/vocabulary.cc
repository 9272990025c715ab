#include "vocab/vocabulary.h"

#include "driver/diagnostics.h"

namespace vrz {

namespace {

// FNV-1a: quick on short words, and spreads them well enough for a table that
// is never more than half full.
std::uint64_t word_hash(std::string_view word) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (char c : word) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

Vocabulary::Vocabulary(LineList words) : words_(std::move(words)) {
  std::size_t capacity = 16;
  while (capacity < 2 * words_.size()) capacity *= 2;
  slots_.assign(capacity, Slot{});
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const std::uint64_t hash = word_hash(words_[i]);
    Slot& slot = slots_[slot_of(words_[i], hash)];
    if (slot.position == kEmpty) slot = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(hash)};
  }
}

std::size_t Vocabulary::slot_of(std::string_view word, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto short_hash = static_cast<std::uint32_t>(hash);
  std::size_t at = static_cast<std::size_t>(hash >> 32) & mask;
  while (slots_[at].position != kEmpty &&
         (slots_[at].hash != short_hash || words_[slots_[at].position] != word)) {
    at = (at + 1) & mask;
  }
  return at;
}

bool Vocabulary::contains(std::string_view word) const {
  return !slots_.empty() && slots_[slot_of(word, word_hash(word))].position != kEmpty;
}

int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, bool warn) {
  if (vocabulary.contains(word)) return 0;
  if (warn) {
    report_warning(5, "Used Lexibank is compatible, but may not use all features of VoderuRodazeze!");
  }
  return -1;
}

}  // namespace vrz
