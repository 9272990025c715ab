/*
 * Looks up words in a sorted, prefix-compressed list of entries without expanding it in memory.
 * decode walks the bytes once, checks them and stores every 32nd entry as a restart point;
 * decode_at replays from such a point to reach the others. Lookups by word and by number read
 * their entries through decode_at and its one cursor, so even const calls change shared state and
 * need a lock when several threads use one object.
 */
#include "language/pronunciation_dictionary.h"

#include <algorithm>

#include "language/byte_reader.h"
#include "language/dictionary_format.h"

namespace vrz::language {

namespace fmt = dictionary_format;

// The sign matters for bytes from 0x80 up: 0x80 counts as -128 and sorts before 'A'. The casts fix
// this order whether or not plain char is signed.
bool key_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<signed char>(x) < static_cast<signed char>(y);
  });
}

void PronunciationDictionary::clear() {
  file_.clear();
  begin_ = 0;
  length_ = 0;
  size_ = 0;
  kept_.clear();
  kept_keys_.clear();
  kept_scripts_.clear();
  // Marks the cursor as standing nowhere, so that the next decode_at starts from a kept entry of
  // the new bytes.
  cursor_entry_ = SIZE_MAX;
}

bool PronunciationDictionary::decode(std::span<const std::uint8_t> data) {
  return decode(std::vector<std::uint8_t>(data.begin(), data.end()), 0, data.size());
}

bool PronunciationDictionary::decode(std::vector<std::uint8_t> file, std::size_t begin,
                                     std::size_t length) {
  clear();
  file_ = std::move(file);
  begin_ = begin;
  length_ = length;
  const std::span<const std::uint8_t> bytes = data();
  // Byte 0 is the leading separator; an empty dictionary has no entries.
  const std::uint8_t* at = bytes.data() + std::min(bytes.size(), fmt::kFirstEntryStart);
  const std::uint8_t* const end = bytes.data() + bytes.size();
  DictionaryEntryReader reader;
  while (at != end) {
    at = reader.read(at, end);
    // A malformed entry leaves nothing behind: the whole dictionary is dropped.
    if (at == nullptr) {
      clear();
      return false;
    }
    // size_ is still the number of this entry, while at already points past it. Of 70 entries, 0,
    // 32 and 64 are kept.
    if (size_ % kKeptEvery == 0) keep(reader.key(), reader.script(), static_cast<std::size_t>(at - bytes.data()));
    ++size_;
  }
  return true;
}

void PronunciationDictionary::keep(std::string_view key, std::string_view script,
                                   std::size_t next_start) {
  kept_keys_ += key;
  kept_scripts_ += script;
  kept_.push_back({kept_keys_.size(), kept_scripts_.size(), next_start});
}

std::string_view PronunciationDictionary::kept_key(std::size_t kept) const {
  // A kept key begins where the one before it ends: with key ends 5 and 9, kept key 1 is bytes 5
  // to 8.
  const std::size_t begin = kept == 0 ? 0 : kept_[kept - 1].key_end;
  return std::string_view(kept_keys_).substr(begin, kept_[kept].key_end - begin);
}

std::string_view PronunciationDictionary::kept_script(std::size_t kept) const {
  const std::size_t begin = kept == 0 ? 0 : kept_[kept - 1].script_end;
  return std::string_view(kept_scripts_).substr(begin, kept_[kept].script_end - begin);
}

std::string_view PronunciationDictionary::decode_at(std::size_t entry) const {
  const std::size_t kept = entry / kKeptEvery;
  // From entry 40, entry 45 takes 5 steps onward; entry 35 lies behind, so the cursor restarts at
  // 32 and takes 3. The caller must pass an entry below size().
  if (cursor_entry_ == SIZE_MAX || cursor_entry_ > entry || cursor_entry_ / kKeptEvery != kept) {
    cursor_.resume_after(kept_key(kept), kept_script(kept));
    cursor_next_ = kept_[kept].next_start;
    cursor_entry_ = kept * kKeptEvery;
  }
  const std::span<const std::uint8_t> bytes = data();
  while (cursor_entry_ < entry) {
    // Every entry was read once already, at load: it reads again.
    cursor_next_ = static_cast<std::size_t>(cursor_.read(bytes.data() + cursor_next_, bytes.data() + bytes.size()) -
                                            bytes.data());
    ++cursor_entry_;
  }
  return cursor_.key();
}

std::string PronunciationDictionary::key(std::size_t entry) const { return std::string(decode_at(entry)); }

std::vector<std::uint8_t> PronunciationDictionary::script(std::size_t entry) const {
  decode_at(entry);
  const std::string_view script = cursor_.script();
  return std::vector<std::uint8_t>(script.begin(), script.end());
}

std::optional<std::size_t> PronunciationDictionary::first_entry(std::string_view wanted) const {
  if (size_ == 0) return std::nullopt;
  // The last kept entry whose key sorts before the word; the word's first
  // entry then lies after it and no later than the next kept entry. (A
  // binary search of its own: the entries of a damaged pack need not be
  // sorted, and the search must still end.)
  std::size_t low = 0;
  std::size_t high = kept_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (key_less(kept_key(middle), wanted)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // low counts the kept entries before the word. With low = 2 the scan covers entries 32 to 64,
  // including the next kept one, which may be the first match.
  const std::size_t from = low == 0 ? 0 : (low - 1) * kKeptEvery;
  const std::size_t last = std::min(size_ - 1, from + kKeptEvery);
  for (std::size_t entry = from; entry <= last; ++entry) {
    const std::string_view key = decode_at(entry);
    if (key_less(key, wanted)) continue;
    if (key == wanted) return entry;
    return std::nullopt;
  }
  return std::nullopt;
}

int PronunciationDictionary::count_entries(std::string_view wanted) const {
  const auto first = first_entry(wanted);
  if (!first) return 0;
  int count = 0;
  // Entries with equal keys lie side by side in sorted order, so the count ends at the first
  // different key.
  for (std::size_t entry = *first; entry < size_ && decode_at(entry) == wanted; ++entry) ++count;
  return count;
}

std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  ByteCursor reader(*bytes);
  std::uint32_t length = 0;
  if (!reader.u32(length) || reader.remaining() < length) return std::nullopt;
  // Taken before the buffer is moved away; the length field stays in the buffer and begin skips
  // it.
  const std::size_t begin = reader.position();
  PronunciationDictionary dictionary;
  if (!dictionary.decode(std::move(*bytes), begin, length)) return std::nullopt;
  return dictionary;
}

}  // namespace vrz::language
