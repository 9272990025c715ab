#include "netcomp/pronunciation_dictionary.h"

#include <algorithm>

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
  return std::span<const std::uint8_t>(scripts_).subspan(begin, script_ends_[entry] - begin);
}

bool PronunciationDictionary::decode(std::span<const std::uint8_t> data) {
  clear();
  // Byte 0 is the leading separator; an empty dictionary has no entries.
  std::size_t start = fmt::kFirstEntryStart;
  while (start < data.size()) {
    auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(start), data.end(),
                         fmt::kSeparator);
    const auto length = static_cast<std::size_t>(end - data.begin()) - start;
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
  const std::string_view previous_key = first ? std::string_view() : key(key_ends_.size() - 1);
  const auto previous_script =
      first ? std::span<const std::uint8_t>() : script(script_ends_.size() - 1);
  std::size_t at = 0;

  std::string key_bytes;
  if (at < entry.size() && (entry[at] & fmt::kTopBit) != 0) {
    const std::size_t shared = 256 - entry[at];
    if (first || shared > previous_key.size()) return false;
    key_bytes = previous_key.substr(0, shared);
    ++at;
  }
  while (at < entry.size() && (entry[at] & fmt::kTopBit) == 0) {
    key_bytes.push_back(static_cast<char>(entry[at++]));
  }
  if (at == entry.size()) return false;  // no script header
  const std::size_t count = entry[at++] - fmt::kScriptHeaderBase;
  if (entry.size() - at < count) return false;
  auto own = entry.subspan(at, count);

  const std::size_t script_begin = scripts_.size();
  if (!own.empty() && own[0] < fmt::kSharedScriptLimit) {
    const std::size_t shared = own[0];
    if (first || shared > previous_script.size()) return false;
    // previous_script views scripts_, so copy it out before growing the buffer.
    std::vector<std::uint8_t> prefix(previous_script.begin(),
                                     previous_script.begin() + static_cast<std::ptrdiff_t>(shared));
    scripts_.insert(scripts_.end(), prefix.begin(), prefix.end());
    own = own.subspan(1);
  }
  scripts_.insert(scripts_.end(), own.begin(), own.end());
  if (!is_complete_script(std::span<const std::uint8_t>(scripts_).subspan(script_begin))) {
    return false;
  }
  keys_ += key_bytes;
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
