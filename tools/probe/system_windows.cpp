#include "tools/probe/system.h"

namespace probe {

// SDL's offscreen driver does OpenGL only through EGL, which Windows lacks; a hidden window of
// the desktop's own driver has a real WGL context.
const char* hiddenWindowDriver() { return "windows"; }

} // namespace probe
