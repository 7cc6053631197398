// Game controllers on SDL: the subsystem with its mapping database, and the controllers open
// now, by instance id, as they are plugged in and pulled out.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <string>
#include <unordered_map>

namespace host {

class SdlPads {
public:
  SdlPads() = default;
  ~SdlPads();
  SdlPads(const SdlPads&) = delete;
  SdlPads& operator=(const SdlPads&) = delete;

  // Starts SDL's game controllers with the mappings of a gamecontrollerdb.txt in any of the
  // folders beside SDL's own (the user's SDL_GAMECONTROLLERCONFIG, which SDL reads itself, wins
  // over both). False, said once, when the subsystem cannot start: the game plays without
  // controllers. Those plugged in already arrive as SDL_CONTROLLERDEVICEADDED, as any other.
  bool start(std::initializer_list<std::string> folders);
  // SDL_CONTROLLERDEVICEADDED: opens the controller at a device index; false when it is open
  // already or cannot be opened.
  bool open(int deviceIndex);
  // SDL_CONTROLLERDEVICEREMOVED: closes the controller of an instance id; false when it is not ours.
  bool close(SDL_JoystickID id);
  int count() const { return static_cast<int>(open_.size()); }

private:
  std::unordered_map<SDL_JoystickID, SDL_GameController*> open_;
  bool started_ = false;
};

} // namespace host
