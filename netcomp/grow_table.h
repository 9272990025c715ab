// The compiler's growable tables. Running out of memory, or reaching the
// size limit below, aborts the step with "Memory Allocation Error".
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "netcomp/compile_error.h"

namespace vrz::netcomp {

// Entries a table may hold. Grammar rules can come from the language pack's
// extension word files, and nested optional groups or rules used several
// times over can multiply a short text into exponentially many nodes and
// arcs; the limit makes such a grammar fail instead of exhausting memory.
// It lies far above anything the package format can carry (a network of
// more than 65535 states cannot be written).
inline constexpr std::size_t kMaxTableEntries = std::size_t{1} << 20;

// Enlarges the table's capacity by at least increment entries, keeping its
// contents. Large tables grow by their own size instead, so that filling a
// table stays linear in its final size.
template <typename T>
void grow_table(std::vector<T>& table, std::size_t increment) {
  if (table.size() >= kMaxTableEntries) raise_compile_error("Memory Allocation Error");
  const std::size_t capacity = table.capacity();
  const std::size_t wanted =
      std::min(capacity + std::max(increment, capacity), kMaxTableEntries);
  try {
    table.reserve(wanted);
  } catch (const std::bad_alloc&) {
    raise_compile_error("Memory Allocation Error");
  }
}

// Appends an entry, growing the table first when it is full; returns the
// entry's position.
template <typename T>
std::int32_t append_entry(std::vector<T>& table, std::size_t increment, T entry) {
  if (table.size() == table.capacity()) grow_table(table, increment);
  table.push_back(std::move(entry));
  return static_cast<std::int32_t>(table.size() - 1);
}

}  // namespace vrz::netcomp
