#include "netcomp/pronunciation_dictionary.h"

#include <algorithm>
#include <cstring>
#include <new>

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

void PronunciationDictionary::clear() {
  keys_.clear();
  key_ends_.clear();
  scripts_.clear();
  script_ends_.clear();
}

std::string_view PronunciationDictionary::key(std::size_t entry) const {
  const std::size_t begin = entry == 0 ? 0 : key_ends_[entry - 1];
  return std::string_view(keys_.data() + begin, key_ends_[entry] - begin);
}

std::span<const std::uint8_t> PronunciationDictionary::script(std::size_t entry) const {
  const std::size_t begin = entry == 0 ? 0 : script_ends_[entry - 1];
  return {reinterpret_cast<const std::uint8_t*>(scripts_.data()) + begin, script_ends_[entry] - begin};
}

namespace {

// Dictionary bytes per entry are rarely fewer than this; the reservations made
// from it only spare the first few reallocations.
constexpr std::size_t kTypicalEntryBytes = 8;
// The longest decoded script: a shared prefix below kSharedScriptLimit and
// the most bytes a script header can announce.
constexpr std::size_t kMaxScriptSize = fmt::kSharedScriptLimit - 1 + fmt::kMaxScriptHeaderCount;

// Makes buffer hold at least size bytes, doubling so that growth stays linear.
void ensure_size(UninitialisedBuffer& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(std::max(size, 2 * buffer.size()));
}

// The script bytes of an entry run to its end; a separator among them means
// the entry is shorter than its header says.
bool holds_separator(const std::uint8_t* at, std::size_t count) {
  return std::memchr(at, fmt::kSeparator, count) != nullptr;
}

}  // namespace

std::uint32_t PronunciationDictionary::checked_end(std::size_t end) {
  if (end > UINT32_MAX) throw std::bad_alloc();
  return static_cast<std::uint32_t>(end);
}

bool PronunciationDictionary::decode(std::span<const std::uint8_t> data) {
  clear();
  const std::size_t estimate = data.size() / kTypicalEntryBytes + 1;
  key_ends_.reserve(estimate);
  script_ends_.reserve(estimate);
  // The decoded keys and scripts are written in place; the buffers are cut to
  // what was written once every entry has decoded.
  keys_.resize(data.size() + fmt::kMaxSharedKeyPrefix);
  scripts_.resize(data.size() + kMaxScriptSize);
  // Byte 0 is the leading separator; an empty dictionary has no entries.
  const std::uint8_t* at = data.data() + std::min(data.size(), fmt::kFirstEntryStart);
  const std::uint8_t* const end = data.data() + data.size();
  while (at != end) {
    at = decode_entry(at, end);
    // A malformed entry leaves nothing behind: the whole dictionary is dropped.
    if (at == nullptr) {
      clear();
      return false;
    }
  }
  keys_.resize(key_ends_.empty() ? 0 : key_ends_.back());
  scripts_.resize(script_ends_.empty() ? 0 : script_ends_.back());
  return true;
}

const std::uint8_t* PronunciationDictionary::decode_entry(const std::uint8_t* at,
                                                          const std::uint8_t* const end) {
  const std::size_t decoded = key_ends_.size();
  const bool first = decoded == 0;
  const std::size_t key_begin = first ? 0 : key_ends_[decoded - 1];
  const std::size_t previous_key_begin = decoded < 2 ? 0 : key_ends_[decoded - 2];
  const std::size_t script_begin = first ? 0 : script_ends_[decoded - 1];
  const std::size_t previous_script_begin = decoded < 2 ? 0 : script_ends_[decoded - 2];

  // The key: an optional shared prefix, then bytes below the top bit.
  std::size_t prefix = 0;
  if ((*at & fmt::kTopBit) != 0) {
    if (*at == fmt::kSeparator) return nullptr;  // an empty entry
    prefix = 256 - *at++;
    if (first || prefix > key_begin - previous_key_begin) return nullptr;
  }
  const std::uint8_t* own = at;
  while (at != end && (*at & fmt::kTopBit) == 0) ++at;
  const auto own_size = static_cast<std::size_t>(at - own);
  ensure_size(keys_, key_begin + prefix + own_size);
  char* const key = keys_.data() + key_begin;
  std::memcpy(key, keys_.data() + previous_key_begin, prefix);
  std::memcpy(key + prefix, own, own_size);

  // The script header, then its bytes, which hold no separator.
  if (at == end || *at == fmt::kSeparator) return nullptr;
  std::size_t count = *at++ - fmt::kScriptHeaderBase;
  if (static_cast<std::size_t>(end - at) < count || holds_separator(at, count)) return nullptr;
  ensure_size(scripts_, script_begin + kMaxScriptSize);
  char* const script = scripts_.data() + script_begin;
  std::size_t script_size = 0;
  if (count != 0 && *at < fmt::kSharedScriptLimit) {
    script_size = *at++;
    --count;
    if (first || script_size > script_begin - previous_script_begin) return nullptr;
    std::memcpy(script, scripts_.data() + previous_script_begin, script_size);
  }
  std::memcpy(script + script_size, at, count);
  at += count;
  script_size += count;
  if (!is_complete_script({reinterpret_cast<const std::uint8_t*>(script), script_size})) return nullptr;
  key_ends_.push_back(checked_end(key_begin + prefix + own_size));
  script_ends_.push_back(checked_end(script_begin + script_size));

  // Bytes after the announced script, up to the separator, are not read.
  if (at != end && *at != fmt::kSeparator) {
    const void* separator = std::memchr(at, fmt::kSeparator, static_cast<std::size_t>(end - at));
    at = separator == nullptr ? end : static_cast<const std::uint8_t*>(separator);
  }
  if (at == end) return end;
  // A separator after the last entry would start an empty entry.
  return ++at == end ? nullptr : at;
}

std::optional<std::size_t> PronunciationDictionary::first_entry(std::string_view wanted) const {
  std::size_t low = 0;
  std::size_t high = size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (key_less(key(middle), wanted)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == size() || key(low) != wanted) return std::nullopt;
  // Step back over entries with the same key, should the order be broken.
  while (low > 0 && key(low - 1) == wanted) --low;
  return low;
}

int PronunciationDictionary::count_entries(std::string_view wanted) const {
  const auto first = first_entry(wanted);
  if (!first) return 0;
  int count = 0;
  for (std::size_t entry = *first; entry < size() && key(entry) == wanted; ++entry) ++count;
  return count;
}

std::optional<PronunciationDictionary> read_pronunciation_dictionary(const std::string& path) {
  const auto bytes = read_file_bytes(path);
  if (!bytes) return std::nullopt;
  ByteReader reader(*bytes);
  std::uint32_t length = 0;
  if (!reader.u32(length) || reader.remaining() < length) return std::nullopt;
  PronunciationDictionary dictionary;
  if (!dictionary.decode(std::span<const std::uint8_t>(*bytes).subspan(reader.position(), length))) {
    return std::nullopt;
  }
  return dictionary;
}

}  // namespace vrz::netcomp
