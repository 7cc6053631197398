// The Windows provider's root, for reading the tree in-process: a client in another process reaches
// it through WM_GETOBJECT, where UI Automation carries it.
#pragma once

#include "host/uia_api.h"

namespace host {

// The root of the window an Accessibility serves, as WM_GETOBJECT hands it to UI Automation (not a
// reference of the caller's own); null while none serves one.
IRawElementProviderFragmentRoot* uiaRoot();

} // namespace host
