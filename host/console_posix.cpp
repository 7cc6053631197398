#include "host/console.h"

namespace host {

// The streams are the terminal's (or wherever the caller sent them) already.
void reachStartingTerminal() {}

} // namespace host
