#include "netcomp/pronunciation_dictionary.h"

#include <algorithm>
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

void PronunciationDictionary::clear() {
  entry_starts_.clear();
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

// Makes buffer hold at least size bytes, doubling so that growth stays linear.
void ensure_size(UninitialisedBuffer& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(std::max(size, 2 * buffer.size()));
}

}  // namespace

bool PronunciationDictionary::decode(std::span<const std::uint8_t> data) {
  clear();
  const std::size_t estimate = data.size() / kTypicalEntryBytes + 1;
  entry_starts_.reserve(estimate);
  key_ends_.reserve(estimate);
  script_ends_.reserve(estimate);
  // The decoded keys and scripts are written in place; the buffers are cut to
  // what was written once every entry has decoded.
  keys_.resize(data.size());
  scripts_.resize(data.size());
  // Byte 0 is the leading separator; an empty dictionary has no entries.
  std::size_t start = fmt::kFirstEntryStart;
  while (start < data.size()) {
    const void* end = std::memchr(data.data() + start, fmt::kSeparator, data.size() - start);
    const std::size_t length =
        end == nullptr ? data.size() - start
                       : static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data.data()) - start;
    entry_starts_.push_back(start);
    if (!decode_entry(data.subspan(start, length))) {
      clear();
      return false;
    }
    start += length + 1;
  }
  // A separator after the last entry would start an empty entry.
  if (data.size() > fmt::kFirstEntryStart && data.back() == fmt::kSeparator) {
    clear();
    return false;
  }
  keys_.resize(key_ends_.empty() ? 0 : key_ends_.back());
  scripts_.resize(script_ends_.empty() ? 0 : script_ends_.back());
  return true;
}

bool PronunciationDictionary::decode_entry(std::span<const std::uint8_t> entry) {
  const std::size_t decoded = key_ends_.size();
  const bool first = decoded == 0;
  const std::size_t key_begin = first ? 0 : key_ends_[decoded - 1];
  const std::size_t previous_key_begin = decoded < 2 ? 0 : key_ends_[decoded - 2];
  const std::size_t script_begin = first ? 0 : script_ends_[decoded - 1];
  const std::size_t previous_script_begin = decoded < 2 ? 0 : script_ends_[decoded - 2];
  // A key or script is at most its shared prefix and the entry's own bytes.
  ensure_size(keys_, key_begin + fmt::kMaxSharedKeyPrefix + entry.size());
  ensure_size(scripts_, script_begin + fmt::kSharedScriptLimit + entry.size());
  char* const key = keys_.data() + key_begin;
  char* const script = scripts_.data() + script_begin;
  const std::uint8_t* at = entry.data();
  const std::uint8_t* const end = at + entry.size();
  // A malformed entry leaves nothing behind: the whole dictionary is dropped.

  std::size_t key_size = 0;
  if (at != end && (*at & fmt::kTopBit) != 0) {
    key_size = 256 - *at++;
    if (first || key_size > key_begin - previous_key_begin) return false;
    std::memcpy(key, keys_.data() + previous_key_begin, key_size);
  }
  while (at != end && (*at & fmt::kTopBit) == 0) key[key_size++] = static_cast<char>(*at++);
  if (at == end) return false;  // no script header
  std::size_t count = *at++ - fmt::kScriptHeaderBase;
  if (static_cast<std::size_t>(end - at) < count) return false;

  std::size_t script_size = 0;
  if (count != 0 && *at < fmt::kSharedScriptLimit) {
    script_size = *at++;
    --count;
    if (first || script_size > script_begin - previous_script_begin) return false;
    std::memcpy(script, scripts_.data() + previous_script_begin, script_size);
  }
  std::memcpy(script + script_size, at, count);
  script_size += count;
  if (!is_complete_script({reinterpret_cast<const std::uint8_t*>(script), script_size})) return false;
  key_ends_.push_back(key_begin + key_size);
  script_ends_.push_back(script_begin + script_size);
  return true;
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
