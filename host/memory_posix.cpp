#include "host/memory.h"

#include <malloc.h>

namespace host {

// glibc maps a block of 128 KiB or more on its own and unmaps it when freed, but once such a
// block is freed it raises that size to the freed block's (up to 32 MiB): from then on the
// window-sized pictures come from the heap, and what they leave there stays resident. A fixed
// size keeps them apart for good; the few blocks a frame asks for are far smaller.
void returnLargeBlocksWhenFreed() {
#ifdef M_MMAP_THRESHOLD
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace host
