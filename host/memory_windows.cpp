#include "host/memory.h"

namespace host {

// The heap takes a block of about a megabyte or more (a window-sized picture is several) straight
// from the system's pages and gives them back when it is freed: nothing to change.
void returnLargeBlocksWhenFreed() {}

// The process heap commits its pages as it grows and has no call to fault a range in ahead.
void fillHeapAhead() {}
void startUpDone() {}

} // namespace host
