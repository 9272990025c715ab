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
  return std::string_view(keys_).substr(begin, key_ends_[entry] - begin);
}

std::span<const std::uint8_t> PronunciationDictionary::script(std::size_t entry) const {
  const std::size_t begin = entry == 0 ? 0 : script_ends_[entry - 1];
  return {reinterpret_cast<const std::uint8_t*>(scripts_.data()) + begin, script_ends_[entry] - begin};
}

bool PronunciationDictionary::decode(std::span<const std::uint8_t> data) {
  clear();
  std::size_t entries = 0;
  for (const std::uint8_t* at = data.data(); at != nullptr; ++entries) {
    at = static_cast<const std::uint8_t*>(
        std::memchr(at, fmt::kSeparator, static_cast<std::size_t>(data.data() + data.size() - at)));
    if (at != nullptr) ++at;
  }
  entry_starts_.reserve(entries);
  key_ends_.reserve(entries);
  script_ends_.reserve(entries);
  keys_.reserve(data.size());
  scripts_.reserve(data.size());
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
  return true;
}

bool PronunciationDictionary::decode_entry(std::span<const std::uint8_t> entry) {
  const bool first = key_ends_.empty();
  const std::size_t previous_key_begin = key_ends_.size() < 2 ? 0 : key_ends_[key_ends_.size() - 2];
  const std::size_t previous_key_size = first ? 0 : keys_.size() - previous_key_begin;
  const std::size_t previous_script_begin =
      script_ends_.size() < 2 ? 0 : script_ends_[script_ends_.size() - 2];
  const std::size_t previous_script_size = first ? 0 : scripts_.size() - previous_script_begin;
  const std::size_t script_begin = scripts_.size();
  // A malformed entry leaves nothing behind: the whole dictionary is dropped.
  std::size_t at = 0;

  if (at < entry.size() && (entry[at] & fmt::kTopBit) != 0) {
    const std::size_t shared = 256 - entry[at];
    if (first || shared > previous_key_size) return false;
    // Appending part of itself is safe for a string, even when it grows.
    keys_.append(keys_.data() + previous_key_begin, shared);
    ++at;
  }
  const std::size_t own_key_begin = at;
  while (at < entry.size() && (entry[at] & fmt::kTopBit) == 0) ++at;
  keys_.append(reinterpret_cast<const char*>(entry.data()) + own_key_begin, at - own_key_begin);
  if (at == entry.size()) return false;  // no script header
  const std::size_t count = entry[at++] - fmt::kScriptHeaderBase;
  if (entry.size() - at < count) return false;
  auto own = entry.subspan(at, count);

  if (!own.empty() && own[0] < fmt::kSharedScriptLimit) {
    const std::size_t shared = own[0];
    if (first || shared > previous_script_size) return false;
    scripts_.append(scripts_.data() + previous_script_begin, shared);
    own = own.subspan(1);
  }
  scripts_.append(reinterpret_cast<const char*>(own.data()), own.size());
  const std::span<const std::uint8_t> script(
      reinterpret_cast<const std::uint8_t*>(scripts_.data()) + script_begin, scripts_.size() - script_begin);
  if (!is_complete_script(script)) {
    return false;
  }
  key_ends_.push_back(keys_.size());
  script_ends_.push_back(scripts_.size());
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
