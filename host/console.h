// The terminal the game was started from, where the system keeps it apart (console_posix.cpp,
// console_windows.cpp).
#pragma once

namespace host {

// Makes stdout and stderr reach the terminal the game was started from. A windowed program on
// Windows has none of its own: it takes its parent's console, unless its streams already go
// somewhere (a file or a pipe a caller gave it). Elsewhere the streams are there already.
void reachStartingTerminal();

} // namespace host
