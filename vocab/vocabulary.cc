#include "vocab/vocabulary.h"

#include <cstring>

#include "common/message_sink.h"

namespace vrz {

namespace {

std::uint64_t load_bytes(const char* at, std::size_t count) {
  std::uint64_t value = 0;
  std::memcpy(&value, at, count);
  return value;
}

// The last one to eight bytes of a word, read in at most two loads instead
// of a loop over the bytes (most words are shorter than eight bytes).
std::uint64_t word_tail(const char* begin, std::size_t size) {
  if (size >= 8) return load_bytes(begin + size - 8, 8);
  if (size >= 4) return load_bytes(begin, 4) | load_bytes(begin + size - 4, 4) << 32;
  if (size == 0) return 0;
  return load_bytes(begin, 1) | load_bytes(begin + size / 2, 1) << 8 | load_bytes(begin + size - 1, 1) << 16;
}

// Eight bytes at a time, each step a multiply and a shift: a word list of
// well over 100,000 words is hashed once per run, so the per-byte cost of a
// classic byte-wise hash shows. Only the table's own probes use the value.
std::uint64_t word_hash(std::string_view word) {
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ word.size();
  const char* at = word.data();
  std::size_t left = word.size();
  for (; left > 8; at += 8, left -= 8) {
    hash = (hash ^ load_bytes(at, 8)) * 0xFF51AFD7ED558CCDULL;
    hash ^= hash >> 32;
  }
  hash = (hash ^ word_tail(word.data(), word.size())) * 0xC4CEB9FE1A85EC53ULL;
  return hash ^ (hash >> 29);
}

}  // namespace

Vocabulary::Vocabulary(WordList words) : words_(std::move(words)) {
  std::size_t capacity = 16;
  while (capacity < 2 * words_.size()) capacity *= 2;
  slots_.assign(capacity, 0);
  // A table for a real word list is larger than the processor's caches, so
  // nearly every insertion would wait for memory: the slots of the words a
  // few places ahead are fetched while the current word goes in.
  constexpr std::size_t kAhead = 8;
  std::size_t homes[kAhead];
  const std::size_t count = words_.size();
  const std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < count + kAhead; ++i) {
    if (i >= kAhead) {
      std::size_t at = homes[i % kAhead];
      while (slots_[at] != 0) at = (at + 1) & mask;
      slots_[at] = static_cast<std::uint32_t>(i - kAhead + 1);
    }
    if (i < count) {
      homes[i % kAhead] = home_slot(word_hash(words_[i]));
      __builtin_prefetch(&slots_[homes[i % kAhead]]);
    }
  }
}

std::size_t Vocabulary::home_slot(std::uint64_t hash) const {
  return static_cast<std::size_t>(hash >> 32) & (slots_.size() - 1);
}

bool Vocabulary::contains(std::string_view word) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = home_slot(word_hash(word)); slots_[at] != 0; at = (at + 1) & mask) {
    if (words_[slots_[at] - 1] == word) return true;
  }
  return false;
}

int is_in_vocabulary(const std::string& word, const Vocabulary& vocabulary, MessageSink* warn_to) {
  if (vocabulary.contains(word)) return 0;
  if (warn_to != nullptr) {
    warn_to->warning(WarningCode::kLimitedFeatures,
                     "Used Lexibank is compatible, but may not use all features of VoderuRodazeze!");
  }
  return -1;
}

}  // namespace vrz
