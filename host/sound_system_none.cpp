#include "host/sound_system.h"

namespace host {

// The system's sound interfaces (WASAPI, DirectSound) write nothing of their own.
void quietSystemSoundMessages() {}

} // namespace host
