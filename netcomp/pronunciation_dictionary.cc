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

constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;

// True when one of the count bytes from at is a separator, checked eight
// bytes at a time when the bytes after them can be read too.
bool holds_separator(const std::uint8_t* at, std::size_t count, const std::uint8_t* end) {
  if (static_cast<std::size_t>(end - at) < ((count + 7) & ~std::size_t{7})) {
    return std::memchr(at, fmt::kSeparator, count) != nullptr;
  }
  for (std::size_t done = 0; done < count; done += 8) {
    // A separator becomes a zero byte; a zero byte's top bit survives the
    // subtraction below, and only bytes above a zero byte can be marked
    // wrongly, so keeping the marks of the bytes still to check is exact.
    const std::uint64_t flipped = ~load_little_endian(at + done);
    std::uint64_t zeros = (flipped - kLowBits) & ~flipped & kTopBits;
    if (count - done < 8) zeros &= (std::uint64_t{1} << (8 * (count - done))) - 1;
    if (zeros != 0) return true;
  }
  return false;
}

// Reads the entry at at (before end) into parts; false when its bytes end
// before its script does. Bytes after the announced script, up to the separator, are
// not read.
[[gnu::always_inline]] inline bool parse_entry(const std::uint8_t* at, const std::uint8_t* const end, EntryParts& parts) {
  parts.key_prefix = 0;
  parts.shares_script = false;
  parts.script_prefix = 0;
  if ((*at & fmt::kTopBit) != 0) {
    if (*at == fmt::kSeparator) return false;  // an empty entry
    parts.key_prefix = 256 - *at++;
  }
  const std::uint8_t* const own = at;
  at = skip_key_bytes(at, end);
  parts.key_bytes = chars(own, static_cast<std::size_t>(at - own));

  // The script header, then its bytes, which hold no separator.
  if (at == end || *at == fmt::kSeparator) return false;
  std::size_t count = *at++ - fmt::kScriptHeaderBase;
  if (static_cast<std::size_t>(end - at) < count || holds_separator(at, count, end)) return false;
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
    if (at == end) return false;
  }
  parts.next = at;
  return true;
}

// Copies the bytes of from to to, where to has room for 32 bytes more and
// from can be read up to readable_end. Keys and scripts are mostly shorter
// than 32 bytes: those then take fixed-size copies, not a call.
void copy_bytes(char* to, std::string_view from, const std::uint8_t* readable_end) {
  const auto* const at = reinterpret_cast<const std::uint8_t*>(from.data());
  if (from.size() <= 16 && readable_end - at >= 16) {
    std::memcpy(to, at, 16);
  } else if (from.size() <= 32 && readable_end - at >= 32) {
    std::memcpy(to, at, 32);
  } else {
    std::memcpy(to, at, from.size());
  }
}

// The key or the script of the entry last checked. The next entry keeps a
// prefix of it and writes its own bytes after that, so checking an entry
// costs a copy of its own bytes only.
class PrefixedBytes {
 public:
  static constexpr std::size_t kSlack = 32;

  void take(std::size_t prefix, std::string_view own, const std::uint8_t* readable_end) {
    const std::size_t size = prefix + own.size();
    if (size + kSlack > bytes_.size()) bytes_.resize(std::max(size + kSlack, 2 * bytes_.size()));
    copy_bytes(bytes_.data() + prefix, own, readable_end);
    size_ = size;
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::vector<char> bytes_;
  std::size_t size_ = 0;
};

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
  bool take(const EntryParts& parts, bool first, const std::uint8_t* data_end) {
    if (parts.key_prefix > 0 && (first || parts.key_prefix > key_.size())) return false;
    const std::size_t shared = parts.shares_script ? parts.script_prefix : 0;
    if (parts.shares_script && (first || shared > script_.size())) return false;
    key_.take(parts.key_prefix, parts.key_bytes, data_end);
    script_.take(shared, parts.script_bytes, data_end);
    return operations_complete(shared);
  }

  std::string_view key() const { return key_.view(); }
  std::string_view script() const { return script_.view(); }

 private:
  bool operations_complete(std::size_t shared) {
    const std::string_view script = script_.view();
    const std::size_t size = script.size();
    // Within an operation at the end of the shared part, its operand is the
    // first byte of this script's own. Every place after the shared part is
    // marked anew: an operation's first byte, an operand or the end.
    std::size_t at = starts_[shared] ? shared : shared + 1;
    while (at < size) {
      starts_[at] = true;
      const std::size_t length = edit_operation_length(static_cast<std::uint8_t>(script[at]));
      if (length == 2) starts_[at + 1] = false;
      at += length;
    }
    if (at != size) return false;
    starts_[size] = true;
    return true;
  }

  PrefixedBytes key_;
  PrefixedBytes script_;
  std::array<bool, kMaxScriptSize + 2> starts_{};  // an operation or the end begins here
};

}  // namespace

void PronunciationDictionary::clear() {
  file_.clear();
  begin_ = 0;
  length_ = 0;
  size_ = 0;
  kept_.clear();
  kept_keys_.clear();
  kept_scripts_.clear();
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
  EntryParts parts;
  while (at != end) {
    // A malformed entry leaves nothing behind: the whole dictionary is dropped.
    if (!parse_entry(at, end, parts) || !checked.take(parts, size_ == 0, end)) {
      clear();
      return false;
    }
    at = parts.next;
    if (size_ % kKeptEvery == 0) {
      keep(checked.key(), checked.script(), static_cast<std::size_t>(at - bytes.data()));
    }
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
  const std::size_t begin = kept == 0 ? 0 : kept_[kept - 1].key_end;
  return std::string_view(kept_keys_).substr(begin, kept_[kept].key_end - begin);
}

std::string_view PronunciationDictionary::kept_script(std::size_t kept) const {
  const std::size_t begin = kept == 0 ? 0 : kept_[kept - 1].script_end;
  return std::string_view(kept_scripts_).substr(begin, kept_[kept].script_end - begin);
}

std::string_view PronunciationDictionary::decode_at(std::size_t entry) const {
  const std::size_t kept = entry / kKeptEvery;
  if (cursor_entry_ == SIZE_MAX || cursor_entry_ > entry || cursor_entry_ / kKeptEvery != kept) {
    cursor_key_ = kept_key(kept);
    cursor_script_ = kept_script(kept);
    cursor_next_ = kept_[kept].next_start;
    cursor_entry_ = kept * kKeptEvery;
  }
  const std::span<const std::uint8_t> bytes = data();
  while (cursor_entry_ < entry) {
    // Every entry was checked at load: its parts are there.
    EntryParts parts;
    parse_entry(bytes.data() + cursor_next_, bytes.data() + bytes.size(), parts);
    resolve(parts, cursor_key_, cursor_script_);
    cursor_next_ = static_cast<std::size_t>(parts.next - bytes.data());
    ++cursor_entry_;
  }
  return cursor_key_;
}

std::string PronunciationDictionary::key(std::size_t entry) const { return std::string(decode_at(entry)); }

std::vector<std::uint8_t> PronunciationDictionary::script(std::size_t entry) const {
  decode_at(entry);
  return std::vector<std::uint8_t>(cursor_script_.begin(), cursor_script_.end());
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
  for (std::size_t entry = *first; entry < size_ && decode_at(entry) == wanted; ++entry) ++count;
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
