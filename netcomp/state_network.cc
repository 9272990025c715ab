/*
 * Numbers triphones and grows the lists of state numbers. The entries vector and the map change
 * together, so a lookup needs the map alone. Growth that passes the size limit or runs out of
 * memory in append_list is raised as a compile error.
 */
#include "netcomp/state_network.h"

#include <algorithm>
#include <new>

#include "netcomp/compile_error.h"
#include "netcomp/grow_table.h"

namespace vrz::netcomp {

void TriphoneTable::add(const Triphone& triphone) {
  const Key key = key_of(triphone);
  if (numbers_.contains(key)) return;
  const std::int32_t number = append_entry(entries_, kTriphoneTableStep, triphone);
  numbers_.emplace(key, number);
}

std::int32_t TriphoneTable::find(const Triphone& triphone) const {
  const auto found = numbers_.find(key_of(triphone));
  if (found == numbers_.end()) raise_compile_error("Error: triphone not in the list\n");
  return found->second;
}

void TriphoneTable::clear() {
  entries_ = {};
  numbers_ = {};
}

// The span must not view the list itself, because reserve moves the storage and would leave it
// dangling.
void append_list(std::vector<std::int32_t>& list, std::span<const std::int32_t> values) {
  const std::size_t needed = list.size() + values.size();
  if (needed > kMaxTableEntries) raise_compile_error("Memory Allocation Error");
  if (needed > list.capacity()) {
    const std::size_t capacity = list.capacity();
    try {
      // One value at a time takes the capacity from 0 to 5, 10, 20 and 40.
      list.reserve(std::max(needed, capacity + std::max(kListStep, capacity)));
    } catch (const std::bad_alloc&) {
      raise_compile_error("Memory Allocation Error");
    }
  }
  list.insert(list.end(), values.begin(), values.end());
}

void append_list(std::vector<std::int32_t>& list, std::int32_t value) {
  append_list(list, std::span<const std::int32_t>(&value, 1));
}

}  // namespace vrz::netcomp
