// A byte buffer whose growth leaves the new bytes unwritten: for decoders that
// size a buffer for the worst case and then write every byte they keep, the
// zero fill of a plain resize is pure cost.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vrz::netcomp {

// Default-initialises instead of value-initialising: new chars stay unwritten.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

using UninitialisedBuffer = std::vector<char, UninitialisedAllocator<char>>;

}  // namespace vrz::netcomp
