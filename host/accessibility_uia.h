// The Windows provider's root, for reading the tree in-process: a client in another process reaches
// it through WM_GETOBJECT, where UI Automation carries it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/uia_api.h"

namespace host {

// The root of the window an Accessibility serves, as WM_GETOBJECT hands it to UI Automation (not a
// reference of the caller's own); null while none serves one.
IRawElementProviderFragmentRoot* uiaRoot();

// An event as the provider hands it to UI Automation: the event, the name of the object it is
// raised on, a changed name's old one, a structure change's kind (uia::StructureChangeType, else -1).
struct UiaRaised {
  EVENTID event = 0;
  std::string on = {};
  std::string was = {};
  int change = -1;
  bool operator==(const UiaRaised&) const = default;
};
// Hears, on the provider's thread, the events of each menu handed over once it is applied (none
// for a change a reader is not told of), whether or not a reader listens: for hearing them
// in-process where UI Automation carries none to a reader elsewhere (Wine 8).
using UiaListener = std::function<void(const std::vector<UiaRaised>&)>;
void hearUiaEvents(UiaListener listener);

} // namespace host
