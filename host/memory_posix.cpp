#include "host/memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace host {

namespace {

constexpr int kLargeBlock = 1 << 20;
constexpr int kTrimAbove = 4 << 20;
// What the game thread's heap holds at the first frame, the GL driver's textures and compiled
// code included: about 20 MB at the opening size.
constexpr std::size_t kStartUpHeap = std::size_t{24} << 20;

} // namespace

// glibc maps a block of 128 KiB or more on its own and unmaps it when freed, but once such a
// block is freed it raises that size to the freed block's (up to 32 MiB): from then on the
// window-sized pictures (several MiB each) come from the heap, and what they leave there stays
// resident. Fixed sizes keep every block of a MiB or more apart for good. The heap's top is
// given back only past 4 MiB free: at glibc's own 128 KiB it would be given back and taken again
// a dozen times a frame, each time faulting its pages in anew.
void returnLargeBlocksWhenFreed() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
#endif
}

// One block of the whole size, taken from the heap (not mapped apart) and freed at once, leaves
// the heap's top that large; with trimming held off it stays so for what start-up allocates next.
// Faulting it in is one call; where the system has none (Linux before 5.14) the pages come one by
// one as before.
void fillHeapAhead() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(MADV_POPULATE_WRITE)
  mallopt(M_TRIM_THRESHOLD, 2 * static_cast<int>(kStartUpHeap));
  mallopt(M_MMAP_THRESHOLD, 2 * static_cast<int>(kStartUpHeap));
  void* volatile block = std::malloc(kStartUpHeap); // volatile: the pair is not to be folded away
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  if (!block) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t from = (at + page - 1) & ~(page - 1), to = (at + kStartUpHeap) & ~(page - 1);
  std::free(block);
  try {
    std::thread([from, to] { madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); }).detach();
  } catch (const std::system_error&) { // no thread to spare: the pages come one by one
  }
#endif
}

void startUpDone() {
#ifdef M_TRIM_THRESHOLD
  mallopt(M_TRIM_THRESHOLD, kTrimAbove);
#endif
}

} // namespace host
