// How the process's allocator treats large blocks and the heap start-up fills, each system's way
// (memory_posix.cpp, memory_windows.cpp).
#pragma once

namespace host {

// Has every large block (a picture's pixels, a texture's storage) go back to the system as soon
// as it is freed, rather than stay with the process for a later one. Call first thing in main,
// before any thread starts.
void returnLargeBlocksWhenFreed();

// The game thread's heap grows at start-up by what the game and the GL driver fill in it before
// the first frame (twenty-odd MB), one page at a time, and a page touched for the first time
// costs a trap into the system: about 10 µs each on a virtual machine, against well under one for
// the same page faulted in with many others in one call. So the heap is grown by that much at
// once here and a thread of its own faults its pages in ahead of the game thread; the heap keeps
// that top, unused or not, until startUpDone(), when its usual trimming resumes. Call in main
// once the game is to be played, before anything else allocates much.
void fillHeapAhead();

// The first frame is presented: what fillHeapAhead kept and start-up did not use may go.
void startUpDone();

} // namespace host
