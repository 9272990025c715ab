#include "language/dictionary_entry_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "language/edit_script.h"

namespace vrz::language {

namespace fmt = dictionary_format;

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;

// Eight bytes as one number, the first byte lowest.
std::uint64_t load_little_endian(const std::uint8_t* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

// The first byte from at on with its top bit set, or end: eight bytes at a
// time, since a dictionary holds over a million key bytes.
const std::uint8_t* skip_key_bytes(const std::uint8_t* at, const std::uint8_t* end) {
  for (; end - at >= 8; at += 8) {
    const std::uint64_t top = load_little_endian(at) & kTopBits;
    if (top != 0) return at + std::countr_zero(top) / 8;
  }
  while (at != end && (*at & fmt::kTopBit) == 0) ++at;
  return at;
}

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

// Copies count bytes from from to to, where to has room for 32 bytes more
// and from can be read up to readable_end. Keys and scripts are mostly
// shorter than 32 bytes: those then take fixed-size copies, not a call.
void copy_bytes(char* to, const std::uint8_t* from, std::size_t count, const std::uint8_t* readable_end) {
  if (count <= 16 && readable_end - from >= 16) {
    std::memcpy(to, from, 16);
  } else if (count <= 32 && readable_end - from >= 32) {
    std::memcpy(to, from, 32);
  } else {
    std::memcpy(to, from, count);
  }
}

}  // namespace

DictionaryEntryReader::DictionaryEntryReader() : key_(kSlack) { starts_[0] = true; }

void DictionaryEntryReader::resume_after(std::string_view key, std::string_view script) {
  key_size_ = key.size();
  if (key_size_ + kSlack > key_.size()) key_.resize(key_size_ + kSlack);
  std::memcpy(key_.data(), key.data(), key_size_);
  script_size_ = std::min(script.size(), kMaxScriptSize);
  std::memcpy(script_.data(), script.data(), script_size_);
  mark_operations(0);
  has_previous_ = true;
}

const std::uint8_t* DictionaryEntryReader::read_key(const std::uint8_t* at, const std::uint8_t* end) {
  std::size_t prefix = 0;
  if ((*at & fmt::kTopBit) != 0) {
    if (*at == fmt::kSeparator) return nullptr;  // an empty entry
    prefix = 256 - *at++;
    if (!has_previous_ || prefix > key_size_) return nullptr;
  }
  const std::uint8_t* const own = at;
  at = skip_key_bytes(at, end);
  const auto own_size = static_cast<std::size_t>(at - own);
  const std::size_t size = prefix + own_size;
  if (size + kSlack > key_.size()) key_.resize(std::max(size + kSlack, 2 * key_.size()));
  copy_bytes(key_.data() + prefix, own, own_size, end);
  key_size_ = size;
  return at;
}

const std::uint8_t* DictionaryEntryReader::read_script(const std::uint8_t* at, const std::uint8_t* end) {
  if (at == end || *at == fmt::kSeparator) return nullptr;  // no script header
  std::size_t count = *at++ - fmt::kScriptHeaderBase;
  if (static_cast<std::size_t>(end - at) < count || holds_separator(at, count, end)) return nullptr;
  std::size_t shared = 0;
  if (count != 0 && *at < fmt::kSharedScriptLimit) {
    shared = *at++;
    --count;
    if (!has_previous_ || shared > script_size_) return nullptr;
  }
  copy_bytes(script_.data() + shared, at, count, end);
  script_size_ = shared + count;
  return mark_operations(shared) ? at + count : nullptr;
}

const std::uint8_t* DictionaryEntryReader::read(const std::uint8_t* at, const std::uint8_t* end) {
  at = read_key(at, end);
  if (at != nullptr) at = read_script(at, end);
  if (at == nullptr) return nullptr;
  has_previous_ = true;
  if (at != end && *at != fmt::kSeparator) {
    const void* separator = std::memchr(at, fmt::kSeparator, static_cast<std::size_t>(end - at));
    at = separator == nullptr ? end : static_cast<const std::uint8_t*>(separator);
  }
  if (at == end) return end;
  // A separator after the last entry would start an empty entry.
  return ++at == end ? nullptr : at;
}

bool DictionaryEntryReader::mark_operations(std::size_t shared) {
  // Within an operation at the end of the shared part, its operand is the
  // first byte of this script's own. Every place after the shared part is
  // marked anew: an operation's first byte, an operand or the end.
  std::size_t at = starts_[shared] ? shared : shared + 1;
  while (at < script_size_) {
    starts_[at] = true;
    const std::size_t length = edit_operation_length(static_cast<std::uint8_t>(script_[at]));
    if (length == 2) starts_[at + 1] = false;
    at += length;
  }
  if (at != script_size_) return false;
  starts_[script_size_] = true;
  return true;
}

}  // namespace vrz::language
