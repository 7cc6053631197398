#include "host/sdl_pads.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/store_file.h"
#include "ui/lines.h"

namespace host {

SdlPads::~SdlPads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The community database is about half a megabyte; a file far past that is something else.
constexpr size_t kMappingsLimit = 16 << 20;

// The mappings of one gamecontrollerdb.txt, if there is one; a line on standard error for one
// that is there and gives none.
static void addMappingsFrom(const std::string& path) {
  const sim::StoreRead file = host::readRegularFile(path, kMappingsLimit);
  if (file.kind == sim::StoreRead::Kind::none) return; // none there, the usual case
  const char* const where = path.c_str();
  if (file.kind == sim::StoreRead::Kind::unreadable) {
    std::fprintf(stderr, "volkrane: cannot read the controller mappings in %s: %s\n", where, file.why.c_str());
    return;
  }
  // Line by line, as SDL reads the database, so that what is wrong can be told: the lines for
  // other systems are passed over, comments and blank lines too.
  const std::string_view platform = SDL_GetPlatform();
  int mapped = 0, otherSystems = 0, bad = 0, firstBad = 0;
  std::string firstError;
  ui::forEachLine(file.text, [&](int number, std::string_view line) {
    if (const size_t at = line.find("platform:"); at != std::string_view::npos) {
      const size_t from = at + 9, to = line.find(',', from);
      const std::string_view named = line.substr(from, to == std::string_view::npos ? to : to - from);
      if (named.size() != platform.size() || SDL_strncasecmp(named.data(), platform.data(), named.size()) != 0) {
        ++otherSystems;
        return;
      }
    }
    if (SDL_GameControllerAddMapping(std::string(line).c_str()) >= 0) { // 0: it replaced SDL's own for that pad
      ++mapped;
    } else if (bad++ == 0) {
      firstBad = number;
      firstError = SDL_GetError();
    }
  });
  if (bad > 0)
    std::fprintf(stderr, "volkrane: %d line%s of the controller mappings in %s %s not a mapping (line %d: %s)\n", bad,
                 bad == 1 ? "" : "s", where, bad == 1 ? "is" : "are", firstBad, firstError.c_str());
  else if (mapped == 0)
    std::fprintf(stderr, "volkrane: the controller mappings file %s holds no mapping for %s%s\n", where,
                 platform.data(), otherSystems ? " (only for other systems)" : " (it is empty)");
}

bool SdlPads::start(std::initializer_list<std::string> folders) {
  // The files' mappings go in first: starting the subsystem announces every joystick mapped by
  // then, while a mapping added later would leave one plugged in already unannounced.
  // A folder named twice (the data folder is the executable's own where the game is installed
  // in one folder, as on Windows) is read once.
  std::vector<std::filesystem::path> read;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::filesystem::path at = pathOfUtf8(folder).lexically_normal() / "";
    if (std::find(read.begin(), read.end(), at) != read.end()) continue;
    read.push_back(at);
    addMappingsFrom(utf8OfPath(at / "gamecontrollerdb.txt"));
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
