#include "netcomp/pronunciation_dictionary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "netcomp/byte_reader.h"
#include "netcomp/dictionary_format.h"
#include "netcomp/edit_script.h"

namespace vrz::netcomp {

namespace fmt = dictionary_format;

bool key_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<signed char>(x) < static_cast<signed char>(y);
  });
}

namespace {

// One entry as its bytes give it, before the shared prefixes are resolved.
struct EntryParts {
  std::size_t key_prefix = 0;  // bytes of the previous key that come first
  std::string_view key_bytes;  // the key's own bytes
  bool shares_script = false;  // the script begins with the previous one's
  std::size_t script_prefix = 0;
  std::string_view script_bytes;  // the script's own bytes
  const std::uint8_t* next = nullptr;  // the next entry's first byte, or the end
};

std::string_view chars(const std::uint8_t* at, std::size_t count) {
  return {reinterpret_cast<const char*>(at), count};
}

// Eight bytes as one number, the first byte lowest.
std::uint64_t load_little_endian(const std::uint8_t* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;

// The bytes from at on before the first one with its top bit set (or end):
// eight at a time, since a dictionary holds over a million key bytes.
const std::uint8_t* skip_key_bytes(const std::uint8_t* at, const std::uint8_t* end) {
  for (; end - at >= 8; at += 8) {
    const std::uint64_t top = load_little_endian(at) & kTopBits;
    if (top != 0) return at + std::countr_zero(top) / 8;
  }
  while (at != end && (*at & fmt::kTopBit) == 0) ++at;
  return at;
}

bool holds_separator(const std::uint8_t* at, std::size_t count) {
  return std::memchr(at, fmt::kSeparator, count) != nullptr;
}

// Reads the entry at at (before end); nothing when its bytes end before its
// script does. Bytes after the announced script, up to the separator, are
// not read.
std::optional<EntryParts> parse_entry(const std::uint8_t* at, const std::uint8_t* const end) {
  EntryParts parts;
  if ((*at & fmt::kTopBit) != 0) {
    if (*at == fmt::kSeparator) return std::nullopt;  // an empty entry
    parts.key_prefix = 256 - *at++;
  }
  const std::uint8_t* const own = at;
  at = skip_key_bytes(at, end);
  parts.key_bytes = chars(own, static_cast<std::size_t>(at - own));

  // The script header, then its bytes, which hold no separator.
  if (at == end || *at == fmt::kSeparator) return std::nullopt;
  std::size_t count = *at++ - fmt::kScriptHeaderBase;
  if (static_cast<std::size_t>(end - at) < count || holds_separator(at, count)) return std::nullopt;
  if (count != 0 && *at < fmt::kSharedScriptLimit) {
    parts.shares_script = true;
    parts.script_prefix = *at++;
    --count;
  }
  parts.script_bytes = chars(at, count);
  at += count;

  if (at != end && *at != fmt::kSeparator) {
    const void* separator = std::memchr(at, fmt::kSeparator, static_cast<std::size_t>(end - at));
    at = separator == nullptr ? end : static_cast<const std::uint8_t*>(separator);
  }
  if (at != end) {
    ++at;
    // A separator after the last entry would start an empty entry.
    if (at == end) return std::nullopt;
  }
  parts.next = at;
  return parts;
}

// Resolves the prefixes of an entry whose bytes have been checked.
void resolve(const EntryParts& parts, std::string& key, std::string& script) {
  key.resize(parts.key_prefix);
  key += parts.key_bytes;
  script.resize(parts.shares_script ? parts.script_prefix : 0);
  script += parts.script_bytes;
}

// The longest script: a shared prefix below kSharedScriptLimit and the most
// bytes a script header can announce.
constexpr std::size_t kMaxScriptSize = fmt::kSharedScriptLimit - 1 + fmt::kMaxScriptHeaderCount;

// The entry last checked: its key and script, and where in the script an
// edit operation begins. A script that shares a prefix parses like the
// previous one up to there, so only its own bytes are parsed again.
class CheckedEntry {
 public:
  CheckedEntry() { starts_[0] = true; }

  // False when a prefix reaches past the previous entry's key or script, or
  // the script ends inside an edit operation.
  bool take(const EntryParts& parts, bool first) {
    if (parts.key_prefix > 0 && (first || parts.key_prefix > key_.size())) return false;
    const std::size_t shared = parts.shares_script ? parts.script_prefix : 0;
    if (parts.shares_script && (first || shared > script_.size())) return false;
    resolve(parts, key_, script_);
    return operations_complete(shared);
  }

  const std::string& key() const { return key_; }
  const std::string& script() const { return script_; }

 private:
  bool operations_complete(std::size_t shared) {
    const std::size_t size = script_.size();
    std::fill(starts_.begin() + static_cast<std::ptrdiff_t>(shared) + 1,
              starts_.begin() + static_cast<std::ptrdiff_t>(size) + 1, false);
    // Within an operation at the end of the shared part, its operand is the
    // first byte of this script's own.
    std::size_t at = starts_[shared] ? shared : shared + 1;
    while (at < size) {
      starts_[at] = true;
      at += edit_operation_length(static_cast<std::uint8_t>(script_[at]));
    }
    if (at != size) return false;
    starts_[size] = true;
    return true;
  }

  std::string key_;
  std::string script_;
  std::array<bool, kMaxScriptSize + 2> starts_{};  // an operation or the end begins here
};

}  // namespace

void PronunciationDictionary::clear() {
  file_.clear();
  begin_ = 0;
  length_ = 0;
  size_ = 0;
  kept_.clear();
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
  CheckedEntry checked;
  while (at != end) {
    const auto parts = parse_entry(at, end);
    // A malformed entry leaves nothing behind: the whole dictionary is dropped.
    if (!parts || !checked.take(*parts, size_ == 0)) {
      clear();
      return false;
    }
    at = parts->next;
    if (size_ % kKeptEvery == 0) {
      kept_.push_back({checked.key(), checked.script(), static_cast<std::size_t>(at - bytes.data())});
    }
    ++size_;
  }
  return true;
}

const PronunciationDictionary::Decoded& PronunciationDictionary::decoded(std::size_t entry) const {
  const std::size_t kept = entry / kKeptEvery;
  if (cursor_entry_ == SIZE_MAX || cursor_entry_ > entry || cursor_entry_ / kKeptEvery != kept) {
    cursor_ = kept_[kept];
    cursor_entry_ = kept * kKeptEvery;
  }
  const std::span<const std::uint8_t> bytes = data();
  while (cursor_entry_ < entry) {
    // Every entry was checked at load: its parts are there.
    const EntryParts parts = *parse_entry(bytes.data() + cursor_.next_start, bytes.data() + bytes.size());
    resolve(parts, cursor_.key, cursor_.script);
    cursor_.next_start = static_cast<std::size_t>(parts.next - bytes.data());
    ++cursor_entry_;
  }
  return cursor_;
}

std::string PronunciationDictionary::key(std::size_t entry) const { return decoded(entry).key; }

std::vector<std::uint8_t> PronunciationDictionary::script(std::size_t entry) const {
  const std::string& script = decoded(entry).script;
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
    if (key_less(kept_[middle].key, wanted)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const std::size_t from = low == 0 ? 0 : (low - 1) * kKeptEvery;
  const std::size_t last = std::min(size_ - 1, from + kKeptEvery);
  for (std::size_t entry = from; entry <= last; ++entry) {
    const std::string& key = decoded(entry).key;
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
  for (std::size_t entry = *first; entry < size_ && decoded(entry).key == wanted; ++entry) ++count;
  return count;
}

std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  ByteReader reader(*bytes);
  std::uint32_t length = 0;
  if (!reader.u32(length) || reader.remaining() < length) return std::nullopt;
  const std::size_t begin = reader.position();
  PronunciationDictionary dictionary;
  if (!dictionary.decode(std::move(*bytes), begin, length)) return std::nullopt;
  return dictionary;
}

}  // namespace vrz::netcomp
