#include "tools/probe/system.h"

namespace probe {

// SDL's offscreen driver: EGL on Mesa, no display needed.
const char* hiddenWindowDriver() { return "offscreen"; }

} // namespace probe
