#include "host/sdl_pads.h"

#include <cstdio>
#include <filesystem>

namespace host {

SdlPads::~SdlPads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPads::start(std::initializer_list<std::string> folders) {
  // The files' mappings go in first: starting the subsystem announces every joystick mapped by
  // then, while a mapping added later would leave one plugged in already unannounced.
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = (std::filesystem::path(folder) / "gamecontrollerdb.txt").string();
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) continue; // none there, the usual case
    if (SDL_GameControllerAddMappingsFromRW(file, 1) < 0)
      std::fprintf(stderr, "volkrane: cannot read the controller mappings in %s: %s\n", path.c_str(), SDL_GetError());
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "volkrane: no game controllers: %s\n", SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

bool SdlPads::open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || open_.contains(id)) return false;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    std::fprintf(stderr, "volkrane: cannot open the game controller %d: %s\n", deviceIndex, SDL_GetError());
    return false;
  }
  open_.emplace(id, pad);
  return true;
}

bool SdlPads::close(SDL_JoystickID id) {
  const auto it = open_.find(id);
  if (it == open_.end()) return false;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  return true;
}

} // namespace host
