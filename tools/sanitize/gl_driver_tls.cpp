// Linked into the sanitizer builds of the programs that open a GL context.
//
// The GL driver is loaded at run time and keeps thread-local data of its own. LeakSanitizer
// finds a loaded library's thread-local blocks by watching __tls_get_addr, and tells the C
// library's block layouts apart by the block's address; on Debian 12's glibc it sometimes takes
// a driver's block for an older layout, and the leak check at exit then reads a range that is
// not there and crashes ("Tracer caught signal 11") after every test has passed. Whether it
// strikes depends only on where the blocks land, so on the environment's size. Leaving those
// blocks unwatched keeps the leak check on everything else: the static thread-local data, the
// stacks, the globals and the heap.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
