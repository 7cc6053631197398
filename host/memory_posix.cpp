#include "host/memory.h"

#include <malloc.h>

namespace host {

// glibc maps a block of 128 KiB or more on its own and unmaps it when freed, but once such a
// block is freed it raises that size to the freed block's (up to 32 MiB): from then on the
// window-sized pictures (several MiB each) come from the heap, and what they leave there stays
// resident. Fixed sizes keep every block of a MiB or more apart for good. The heap's top is
// given back only past 4 MiB free: at glibc's own 128 KiB it would be given back and taken again
// a dozen times a frame, each time faulting its pages in anew.
void returnLargeBlocksWhenFreed() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}

} // namespace host
