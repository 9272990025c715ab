/*
 * Packs a phone, its two neighbours and a word position into one 32-bit key and maps it to an
 * entry index; the constructor fills the map once, and the lookups only read it.
 */
#include "tools/packbuild/triphone_index.h"

namespace vrz::packbuild {

TriphoneIndex::TriphoneIndex(const ModelDefinition& d) {
  for (std::size_t i = d.phones.size(); i < d.entries.size(); ++i) {
    const SourcePhone& e = d.entries[i];
    // The first entry of a triphone wins, as in the toolkit's context tree.
    entries_.emplace(key(e.base, e.left, e.right, e.position), static_cast<std::uint32_t>(i));
  }
}

std::optional<std::uint32_t> TriphoneIndex::find(std::uint8_t base, std::uint8_t left, std::uint8_t right,
                                                 WordPosition position) const {
  const auto it = entries_.find(key(base, left, right, position));
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::uint32_t TriphoneIndex::nearest(std::uint8_t base, std::uint8_t left, std::uint8_t right,
                                     WordPosition position, bool& exact) const {
  exact = false;
  if (auto e = find(base, left, right, position)) {
    exact = true;
    return *e;
  }
  // Tries positions in enum order, so the lowest-numbered one present wins.
  for (int p = 0; p < kWordPositions; ++p) {
    if (static_cast<WordPosition>(p) == position) continue;
    if (auto e = find(base, left, right, static_cast<WordPosition>(p))) return *e;
  }
  // Valid as an entry index because the entries below phones.size() are the phones without
  // context.
  return base;
}

}  // namespace vrz::packbuild
