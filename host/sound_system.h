// What the system's own sound library does beside SDL (sound_system_alsa.cpp where SDL plays
// through ALSA, sound_system_none.cpp elsewhere).
#pragma once

namespace host {

// Keeps the sound library's own messages off the terminal: the reason a device cannot be
// opened reaches SDL_GetError all the same, and the game says it once.
void quietSystemSoundMessages();

} // namespace host
