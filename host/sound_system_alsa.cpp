#include "host/sound_system.h"

#include <cstdarg> // alsa/error.h uses va_list without including it

#include <alsa/error.h>

namespace host {

// ALSA writes lines of its own to stderr for every device it cannot open, each time SDL tries one.
static void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietSystemSoundMessages() { snd_lib_error_set_handler(quietAlsa); }

} // namespace host
