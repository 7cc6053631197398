// The heap start-up fills is faulted in ahead of the game thread, and given back once start-up is
// done.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/memory.h"

namespace {

const std::uintptr_t kPage = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));

// How many of the pages wholly inside [p, p + n) are resident, and how many there are.
std::pair<std::size_t, std::size_t> resident(const void* p, std::size_t n) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t from = (at + kPage - 1) & ~(kPage - 1), to = (at + n) & ~(kPage - 1);
  std::vector<unsigned char> in((to - from) / kPage);
  if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return {0, in.size()};
  std::size_t count = 0;
  for (unsigned char c : in) count += c & 1;
  return {count, in.size()};
}

bool systemFaultsRangesIn() {
  void* page = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  const bool can = page != MAP_FAILED && madvise(page, kPage, MADV_POPULATE_WRITE) == 0;
  if (page != MAP_FAILED) munmap(page, kPage);
  return can;
}

} // namespace

TEST(HeapAhead, BlocksStartUpTakesFindTheirPagesInBeforeAnythingWritesThemAndTheRestGoesAfter) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
  if (!systemFaultsRangesIn()) GTEST_SKIP() << "this system has no call to fault a range in";
  host::returnLargeBlocksWhenFreed();
  host::fillHeapAhead();
  // Long enough for the pages to be faulted in, and for a heap that was not kept for start-up to
  // have been given back by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Blocks below the size mapped apart, as the driver's textures and the compiler's tables are;
  // the allocator itself writes only a few bytes ahead of each.
  constexpr std::size_t kBlock = 256 << 10, kBlocks = 64;
  std::vector<char*> blocks;
  for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
  std::size_t in = 0, all = 0;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);;) {
    in = all = 0;
    for (char* b : blocks) {
      const auto [i, n] = resident(b, kBlock);
      in += i;
      all += n;
    }
    if (in == all || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(in, all) << "pages of the blocks resident before a byte of them was written";

  // Once start-up is done, the heap's top no longer stays: freeing the blocks gives their pages
  // back (the top is trimmed past 4 MiB free).
  host::startUpDone();
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  for (char* b : blocks) std::free(b);
  EXPECT_LE(reinterpret_cast<std::uintptr_t>(sbrk(0)) + kBlock * kBlocks / 2, top);
}
