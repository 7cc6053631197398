// What the probe does its own way on each system (system_posix.cpp, system_windows.cpp).
#pragma once

namespace probe {

// The SDL video driver a full run opens its hidden window with: one that gives a real OpenGL
// context and shows nothing.
const char* hiddenWindowDriver();

} // namespace probe
