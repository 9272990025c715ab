// Entry point of the voderurodazeze program.
#include <malloc.h>

#include "driver/run_sequence.h"

namespace {

// A run allocates a few large buffers (the word list, the dictionary, the
// model tables), frees some of them and then allocates others. Served from
// the heap and kept there instead of being mapped and unmapped one by one,
// the memory freed by one stage is reused by the next without the kernel
// providing fresh pages again.
void keep_freed_memory_for_reuse() {
  constexpr int kLargestHeapAllocation = 32 << 20;  // the allocator's upper bound
  mallopt(M_MMAP_THRESHOLD, kLargestHeapAllocation);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory_for_reuse();
  return vrz::run_voderurodazeze(argc, argv);
}
