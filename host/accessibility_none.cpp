// A system without a provider of its own: no reader is reached, so the game makes no model and no
// request ever arrives.
#include "host/accessibility.h"

namespace host {

struct Accessibility::Impl {};

Accessibility::Accessibility(SDL_Window*) {}
Accessibility::~Accessibility() = default;
bool Accessibility::listening() const { return false; }
void Accessibility::publish(const ui::AccessibleMenu&, const WindowPlace&) {}
std::vector<ui::ReaderRequest> Accessibility::takeRequests() { return {}; }

} // namespace host
