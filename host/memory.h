// How the process's allocator treats large blocks, each system's way (memory_posix.cpp,
// memory_windows.cpp).
#pragma once

namespace host {

// Has every large block (a picture's pixels, a texture's storage) go back to the system as soon
// as it is freed, rather than stay with the process for a later one. Call first thing in main,
// before any thread starts.
void returnLargeBlocksWhenFreed();

} // namespace host
