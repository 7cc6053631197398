// The menu for screen readers: this system's accessibility tree, fed from the rules' model of
// what the menu says (ui/accessible_menu). The provider runs on a thread of its own; the game
// thread only hands it the model when that changed and takes back what a reader asked for.
#pragma once

#include <memory>
#include <vector>

#include "ui/accessible_menu.h"

struct SDL_Window;

namespace host {

// The window as the tree needs it: whether it has the keyboard, and its box on the desktop.
struct WindowPlace {
  bool focused = false;
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowPlace&) const = default;
};

class Accessibility {
public:
  // Starts the provider for the game's window, unless NO_AT_BRIDGE=1 asks for none (on Linux).
  // Returns at once: reaching the desktop's accessibility bus happens on the provider's thread.
  explicit Accessibility(SDL_Window* window);
  // Ends the provider's thread, never waiting on the bus or a reader.
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  // False once it is known that no reader can be reached (no bus, no accessibility service, turned
  // off): the game then makes no model at all.
  bool listening() const;
  // Hands the model over where it differs from the last one handed over.
  void publish(const ui::AccessibleMenu& menu, const WindowPlace& window);
  // What readers asked for since the last call, oldest first.
  std::vector<ui::ReaderRequest> takeRequests();

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

} // namespace host
