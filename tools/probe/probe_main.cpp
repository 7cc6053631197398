// volkrane-probe: runs the real game on a virtual clock with scripted input, and writes
// state dumps for tests and measurements. Deterministic for a given script, options and build.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>

#include <SDL.h>

#include "gfx/art_store.h"
#include "gfx/gl/presenter.h"
#include "host/asset_table.h"
#include "host/frontend.h"
#include "host/gl_window.h"
#include "host/memory.h"
#include "host/store_file.h"
#include "sim/build_level.h"
#include "sim/combat.h"
#include "sim/game.h"
#include "tools/probe/dump.h"
#include "tools/probe/offline_sound.h"
#include "tools/probe/script.h"
#include "tools/probe/soak.h"
#include "tools/probe/system.h"
#include "ui/input.h"
#include "ui/states.h"

namespace {

// Command-line settings. Each one holds its default until an option overrides it, and a repeated
// option keeps its last value.
struct Options {
  std::string script;
  // -1 means the frame count is taken from the script.
  long frames = -1;
  double fps = 60;
  uint64_t seed = 1;
  int width = 1400, height = 800;
  // Empty means a temporary store is made for the run and removed at the end.
  std::string storage;
  // When set, the run writes textures into this folder and exits without playing frames.
  std::string textures;
  std::string timings;
  std::string wav;
  std::string unwarmed; // where to list what was drawn with that the warm-up does not know
  // 0 turns soak mode off; otherwise it is the number of frames to soak.
  long soak = 0;
  // Runs without a window or renderer.
  bool simOnly = false;
  bool passes = false; // --timings also times each of the presenter's passes
  bool touch = false;
  bool noLock = false; // the platform refuses the pointer lock
};

// The platform of a probe run: the virtual clock, a lock that is granted at once (or never),
// a folder for the store, and where the pointer stands.
class ProbePlatform : public sim::Platform {
public:
  // Set by main before each frame; the game reads time only through nowMs.
  double clockMs = 0;
  bool locked = false;
  bool lockRefused = false;
  bool touch = false;
  std::optional<std::pair<double, double>> pointer; // window point; none: the play area's centre
  std::string storeDir;
  sim::ViewportSize viewport;
  probe::OfflineSound* sound = nullptr;

  double nowMs() override { return clockMs; }
  // The lock is granted at once unless it was refused by --no-lock.
  void requestPointerLock() override { locked = !lockRefused; }
  void releasePointerLock() override { locked = false; }
  bool pointerLocked() const override { return locked; }
  bool touchFirst() const override { return touch; }
  sim::StoreRead readStore(std::string_view key) override { return host::readStoreFile(storeDir, key); }
  sim::StoreWrite writeStore(std::string_view key, std::string_view value) override {
    return host::writeStoreFile(storeDir, key, value);
  }
  void tell(std::string_view line) override {
    std::fprintf(stderr, "volkrane-probe: %.*s\n", static_cast<int>(line.size()), line.data());
  }
  sim::ViewportSize windowSize() const override { return viewport; }
  // sound must be set before the game first asks for output; main sets it before initGame.
  audio::Synth* openSound() override { return sound->open(); }
};

// Every argument error ends here with exit status 2, after printing the reason and the usage text.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "volkrane-probe: %s\n", why.c_str());
  std::fprintf(stderr, "usage: volkrane-probe [--script FILE|-] [--frames N] [--fps N] [--seed N] [--size WxH]\n"
                       "                      [--storage DIR] [--textures DIR] [--timings FILE] [--soak FRAMES]\n"
                       "                      [--passes] [--wav FILE] [--unwarmed FILE] [--sim-only] [--touch]\n"
                       "                      [--no-lock]\n");
  std::exit(2);
}

// Accepts base-10 text only when the whole string is consumed and nothing overflows. "12" passes,
// while "12x", an empty string and out-of-range values fail.
bool parseWhole(const char* s, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s, &end, 10);
  return errno == 0 && end != s && *end == 0;
}

// Options are read left to right. An option that takes a value consumes the next argument.
Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      // A value-taking option given as the last argument has nothing to consume, so the run stops
      // with usage.
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    long n = 0;
    if (a == "--script")
      o.script = value();
    else if (a == "--frames") {
      if (!parseWhole(value(), n) || n < 0) usage("--frames takes a whole number");
      o.frames = n;
    } else if (a == "--fps") {
      // A fraction gives long frames: 0.5 is a two-second stall every frame.
      char* end = nullptr;
      const char* text = value();
      const double fps = std::strtod(text, &end);
      // The !(fps > 0) form also rejects NaN, which any direct comparison would let through.
      if (end == text || *end != 0 || !(fps > 0) || fps > 1000) usage("--fps takes a positive number up to 1000");
      o.fps = fps;
    } else if (a == "--seed") {
      if (!parseWhole(value(), n)) usage("--seed takes a whole number");
      // A negative seed wraps to a large unsigned value; it is not rejected.
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--size") {
      int w = 0, h = 0;
      char tail = 0;
      // sscanf returns 2 only if nothing follows the height. "800x600" gives 2 and is accepted,
      // while "800x600p" fills tail, gives 3 and is rejected.
      if (std::sscanf(value(), "%dx%d%c", &w, &h, &tail) != 2 || w < 0 || h < 0) usage("--size takes WxH");
      o.width = w;
      o.height = h;
    } else if (a == "--storage")
      o.storage = value();
    else if (a == "--textures")
      o.textures = value();
    else if (a == "--timings")
      o.timings = value();
    else if (a == "--wav")
      o.wav = value();
    else if (a == "--unwarmed")
      o.unwarmed = value();
    else if (a == "--soak") {
      if (!parseWhole(value(), n) || n <= 0) usage("--soak takes a number of frames");
      o.soak = n;
    } else if (a == "--passes")
      o.passes = true;
    else if (a == "--sim-only")
      o.simOnly = true;
    else if (a == "--touch")
      o.touch = true;
    else if (a == "--no-lock")
      o.noLock = true;
    else
      usage("unknown option " + a);
  }
  return o;
}

std::string readScript(const std::string& path) {
  // "-" reads the whole script from standard input.
  if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(path);
  if (!in) usage("cannot read the script " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store of the run's own when none is named: a new folder only this user may enter, in the
// system's temporary folder (TMPDIR on POSIX), gone when the run ends.
class TempStore {
public:
  // Tries up to 100 random names. A name that already exists makes create_directory return false
  // without an error and the next name is tried, while a real filesystem error ends the loop.
  TempStore() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::random_device random;
    for (int attempt = 0; !ec && attempt < 100; ++attempt) {
      char name[32];
      std::snprintf(name, sizeof name, "volkrane-probe-%08x", unsigned(random()));
      const fs::path p = base / name;
      if (!fs::create_directory(p, ec)) continue; // taken: another name
      // The folder is restricted to the owner before its path is handed out.
      fs::permissions(p, fs::perms::owner_all, ec);
      const std::u8string utf8 = p.u8string();
      // The UTF-8 bytes are copied into a std::string unchanged, so the path keeps its bytes on
      // every system.
      path_.assign(utf8.begin(), utf8.end());
      return;
    }
    std::fprintf(stderr, "volkrane-probe: cannot make a temporary store: %s\n",
                 ec ? ec.message().c_str() : "every name tried is taken");
    std::exit(1);
  }
  ~TempStore() {
    std::error_code ignored;
    // Removes the whole folder. Errors are ignored because this runs during the run's shutdown.
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is blocked so the folder is removed exactly once.
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// Setup failures exit with 101 and include SDL's last error text.
[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "volkrane-probe: fatal: %s: %s\n", what, SDL_GetError());
  std::exit(101);
}

// The window of a full run: hidden, with a real GL context.
void openWindow(host::GlWindow& w, int width, int height) {
  // The video driver hint must be set before SDL starts for it to take effect.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, probe::hiddenWindowDriver());
  if (!w.start()) fatal("cannot start SDL");
  // --size allows 0, but the window is opened at least 1×1.
  if (!w.open("VOLKRANE", 0, 0, std::max(1, width), std::max(1, height), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE))
    fatal("cannot open the window");
  if (!w.createContext()) fatal("cannot create the OpenGL 3.3 context");
  // With no vsync, frames are not held back waiting for the display.
  SDL_GL_SetSwapInterval(0);
}

// Reads the pixels at the drawable size and writes them as a PNG; false when the file cannot be
// written.
bool writeShot(const host::GlWindow& w, const std::string& path) {
  const host::WindowPixels px = w.pixels();
  const std::vector<uint8_t> rgba = gfx::Presenter::readWindow(px.drawableW, px.drawableH);
  return gfx::Canvas::fromRgba(px.drawableW, px.drawableH, rgba).writePng(path.c_str());
}

// Half the play area's width and height, for example (700, 400) for a 1400×800 area.
std::pair<double, double> centre(const sim::Game& g) {
  const sim::ViewportSize area = sim::playArea(g);
  return {area.width / 2.0, area.height / 2.0};
}

// Applies a set-up or input command that is delivered before its frame runs.
void deliver(sim::Game& g, ProbePlatform& platform, host::GlWindow* window, const probe::ScriptCommand& c) {
  // state and shot do nothing here; they are handled by the main loop after the frame has run.
  switch (c.command) {
  case probe::Command::resize: {
    const int w = std::stoi(c.args[0]), h = std::stoi(c.args[1]);
    platform.viewport = {w, h};
    // The viewport takes the size as given, but the window is only resized for positive sizes.
    if (window && w > 0 && h > 0) SDL_SetWindowSize(window->window(), w, h);
    sim::resize(g);
    break;
  }
  case probe::Command::key: {
    if (c.args[0] == "down")
      ui::onWindowKeyDown(g, c.args[1]);
    else
      ui::onKeyUp(g, c.args[1]);
    break;
  }
  case probe::Command::mouse: {
    if (c.args[0] == "move") {
      ui::onMouseMove(g, std::stod(c.args[1]), std::stod(c.args[2]));
      break;
    }
    // At the window point given, or else at the play area's centre; the pointer stays there.
    platform.pointer = c.args.size() == 4 ? std::pair(std::stod(c.args[2]), std::stod(c.args[3])) : centre(g);
    const auto [x, y] = *platform.pointer;
    ui::onPointerButton(g, std::stoi(c.args[1]), c.args[0] == "down", x, y);
    break;
  }
  case probe::Command::pointer: {
    platform.pointer = std::pair(std::stod(c.args[0]), std::stod(c.args[1]));
    ui::onPointerMove(g, platform.pointer->first, platform.pointer->second);
    break;
  }
  case probe::Command::click: {
    const double x = std::stod(c.args[0]), y = std::stod(c.args[1]);
    platform.pointer = std::pair(x, y);
    ui::onPointerMove(g, x, y); // the pointer goes there first, as a real one would
    ui::onPointerButton(g, 1, true, x, y);
    ui::onPointerButton(g, 1, false, x, y);
    break;
  }
  case probe::Command::wheel: {
    // The wheel acts at the last pointer position, or at the centre if no pointer has been set
    // yet.
    const auto [x, y] = platform.pointer.value_or(centre(g));
    ui::onPointerWheel(g, std::stod(c.args[0]), x, y);
    break;
  }
  case probe::Command::touch: {
    const long id = std::stol(c.args[1]);
    const double x = std::stod(c.args[2]), y = std::stod(c.args[3]);
    // Any phase other than start, move or end is treated as a cancel, which takes no point.
    if (c.args[0] == "start")
      ui::onTouchStart(g, id, x, y);
    else if (c.args[0] == "move")
      ui::onTouchMove(g, id, x, y);
    else if (c.args[0] == "end")
      ui::onTouchEnd(g, id, x, y);
    else
      ui::onTouchCancel(g, id);
    break;
  }
  case probe::Command::focus: {
    // Only "lost" has an effect; any other focus argument is ignored.
    if (c.args[0] == "lost") ui::onWindowFocusLost(g);
    break;
  }
  case probe::Command::lock: {
    // The lock command only releases the lock, like a user leaving pointer lock.
    platform.releasePointerLock();
    break;
  }
  case probe::Command::hurt: {
    // test set-up: monster I takes the damage through the same rule as any hit
    const size_t i = std::stoul(c.args[0]);
    // An index past the end of the enemy list is ignored.
    if (i < g.world.enemies.size()) sim::damageEnemy(g, g.world.enemies[i], std::stod(c.args[1]));
    break;
  }
  case probe::Command::load: {
    ui::startLevel(g, std::stoi(c.args[0]));
    break;
  }
  case probe::Command::set: {
    probe::findSetField(c.args[0])->apply(g, std::stod(c.args[1]));
    // The HUD is refreshed so that the value just set is shown on the next frame.
    ui::updateHUD(g);
    break;
  }
  case probe::Command::pad: {
    if (c.args[0] == "add")
      ui::onPadAdded(g);
    else if (c.args[0] == "remove")
      ui::onPadRemoved(g);
    else if (c.args[0] == "button")
      ui::onPadButton(g, *ui::padButtonNamed(c.args[2]), c.args[1] == "down");
    else
      ui::onPadAxis(g, *ui::padAxisNamed(c.args[1]), std::stod(c.args[2]));
    break;
  }
  case probe::Command::state:
  case probe::Command::shot: break; // taken after the frame
  }
}

bool writeDump(sim::Game& g, const std::string& path, long frame, double t) {
  // dump(1) writes JSON indented by one space per level; the result is true unless the stream
  // failed.
  std::ofstream out(path, std::ios::binary); // the same bytes on every system
  out << probe::dumpState(g, frame, t).dump(1) << '\n';
  return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
  // Called before anything is allocated.
  host::returnLargeBlocksWhenFreed(); // as the game does
  const Options o = parseOptions(argc, argv);
  // A window is opened only for a full run: not with --sim-only and not when writing textures.
  const bool drawn = !o.simOnly && o.textures.empty();
  if (drawn) host::fillHeapAhead(); // as the game does
  std::vector<probe::ScriptCommand> script;
  if (!o.script.empty()) {
    try {
      // stable_sort orders commands by frame while keeping commands of the same frame in script
      // order.
      script = probe::parseScript(readScript(o.script), o.simOnly);
      std::stable_sort(script.begin(), script.end(),
                       [](const probe::ScriptCommand& a, const probe::ScriptCommand& b) { return a.frame < b.frame; });
    } catch (const probe::ScriptError& e) {
      std::fprintf(stderr, "volkrane-probe: %s: %s\n", o.script.c_str(), e.what());
      return 2;
    }
  }
  long frames = o.frames;
  // With commands at frames 0 and 120 the run lasts 121 frames. An empty script gives 1 frame.
  if (frames < 0) {
    frames = 1;
    for (const probe::ScriptCommand& c : script) frames = std::max(frames, c.frame + 1);
  }

  ProbePlatform platform;
  platform.touch = o.touch;
  platform.lockRefused = o.noLock;
  // Samples are kept only when a WAV file was asked for; otherwise the synth output is dropped.
  probe::OfflineSound sound(o.seed, !o.wav.empty());
  platform.sound = &sound;
  platform.viewport = {o.width, o.height};
  std::optional<TempStore> temp;
  if (o.storage.empty()) temp.emplace();
  platform.storeDir = temp ? temp->path() : o.storage;

  // Declared before the game and frontend so it is destroyed after them.
  host::GlWindow window; // outlives the renderer
  sim::Game g;
  sim::initGame(g, platform, o.seed);
  // The embedded files are unpacked and the pictures and fonts made while the window opens and
  // the GL driver starts.
  std::optional<host::AssetTable> assets; // outlives what is made of it
  std::optional<host::Frontend> made;
  // The asset table and frontend are built on another thread while this thread opens the window.
  // get() waits for them and rethrows any exception from the worker.
  std::future<void> making =
      std::async(std::launch::async, [&] { made.emplace(g, assets.emplace(host::AssetTable::unpackEmbedded())); });
  if (drawn) openWindow(window, o.width, o.height);
  making.get();
  host::Frontend& front = *made;
  // Boots the game only after the frontend exists.
  sim::boot(g);
  // The renderer is attached only when a GL context exists, which is never the case in sim-only or
  // texture runs.
  if (window.hasContext()) {
    try {
      front.attachRenderer();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "volkrane-probe: fatal: cannot set up the renderer: %s\n", e.what());
      return 101;
    }
  }
  // A run must not depend on how fast the worker decodes: the picture is in before frame 0.
  front.waitForPictures();

  // Texture mode exits here with status 0 or 1, before any frame or soak runs.
  if (!o.textures.empty()) {
    std::error_code ec; // a folder that is missing is made, with its parents
    std::filesystem::create_directories(o.textures, ec);
    if (ec || !gfx::writeTextures(front.art(), g.scene, o.textures)) {
      std::fprintf(stderr, "volkrane-probe: cannot write the textures into %s\n", o.textures.c_str());
      return 1;
    }
    return 0;
  }

  if (o.soak > 0) {
    bool started = false;
    // Runs one soak frame. The sounds are discarded each frame because no dump reads them, and
    // startUpDone fires only on the first frame.
    auto frame = [&](double t) {
      platform.clockMs = t;
      sound.renderTo(t);
      host::WindowPixels px;
      if (window.window()) px = window.pixels();
      front.frame(t, px);
      g.sounds.clear();
      if (!std::exchange(started, true)) host::startUpDone();
    };
    auto resizeTo = [&](int w, int h) {
      platform.viewport = {w, h};
      if (window.window() && w > 0 && h > 0) SDL_SetWindowSize(window.window(), w, h);
      sim::resize(g);
    };
    const probe::SoakReport r =
        probe::soak(g, o.soak, o.fps, o.seed, frame, resizeTo, [&] { platform.releasePointerLock(); });
    // Minutes of play are frames / (60 × fps); for example 36000 frames at 60 fps is 10.0 minutes.
    std::printf("soak: %ld frames at %g fps (%.1f min of play), %ld levels started, %ld completed, %ld deaths, "
                "%ld kills, %ld pauses, %ld resizes\n",
                r.frames, o.fps, r.frames / (60 * o.fps), r.levelsStarted, r.completions, r.deaths, r.kills, r.pauses,
                r.resizes);
    if (!r.failure.empty()) {
      std::fprintf(stderr, "volkrane-probe: soak failed at %s\n", r.failure.c_str());
      // A failed soak returns 3, kept separate from write errors (1) and usage errors (2).
      return 3;
    }
    return 0;
  }

  std::FILE* timings = nullptr;
  if (!o.timings.empty()) {
    timings = std::fopen(o.timings.c_str(), "wb");
    if (!timings) {
      std::fprintf(stderr, "volkrane-probe: cannot write %s\n", o.timings.c_str());
      return 1;
    }
    // The header gains six per-pass columns when --passes is given.
    std::fprintf(timings, "frame,update_us,render_us,ui_us,total_us%s\n",
                 o.passes ? ",weapon_us,upload_us,scene_us,filter_us,play_us,layers_us" : "");
  }

  size_t next = 0;
  for (long k = 0; k < frames; ++k) {
    // Time comes from the frame index, not from accumulation, so no error builds up: frame 3 at 60
    // fps is exactly 50 ms.
    const double t = static_cast<double>(k) * 1000.0 / o.fps;
    platform.clockMs = t;
    // Sound is rendered up to this frame's time before commands run, so sounds they trigger start
    // at t.
    sound.renderTo(t);
    const size_t first = next;
    // Delivers every command due at or before this frame, and lets the pointer lock follow the
    // game after each one.
    for (; next < script.size() && script[next].frame <= k; ++next) {
      deliver(g, platform, window.window() ? &window : nullptr, script[next]);
      ui::syncPointerLock(g);
    }
    host::WindowPixels px;
    if (window.window()) px = window.pixels();
    // Loose timing when no timings file was asked for; otherwise whole-frame or per-pass timing.
    const host::FrameTimes ft = front.frame(t, px,
                                            !timings   ? host::Timing::Loose
                                            : o.passes ? host::Timing::Passes
                                                       : host::Timing::Frame);
    // Start-up counts as done once the first frame has run.
    if (k == 0) host::startUpDone();
    if (timings) {
      std::fprintf(timings, "%ld,%.1f,%.1f,%.1f,%.1f", k, ft.updateUs, ft.renderUs, ft.uiUs, ft.totalUs);
      const gfx::PassTimes& pt = ft.passes;
      if (o.passes)
        std::fprintf(timings, ",%.1f,%.1f,%.1f,%.1f,%.1f,%.1f", ft.weaponUs, pt.uploadUs, pt.sceneUs, pt.filterUs,
                     pt.playUs, pt.layersUs);
      std::fputc('\n', timings);
    }
    // State and shot commands for this frame run after it, so they capture its result.
    for (size_t i = first; i < next; ++i) {
      const probe::ScriptCommand& c = script[i];
      bool ok = true;
      if (c.command == probe::Command::state)
        ok = writeDump(g, c.args[0], k, t);
      else if (c.command == probe::Command::shot)
        ok = writeShot(window, c.args[0]);
      if (!ok) {
        // c.line gives the script line of the command that failed to write.
        std::fprintf(stderr, "volkrane-probe: line %d: cannot write %s\n", c.line, c.args[0].c_str());
        return 1;
      }
    }
  }
  if (timings) std::fclose(timings);
  // Sound is rendered through the end of the last frame, so the WAV lasts frames ÷ fps seconds.
  sound.renderTo(static_cast<double>(frames) * 1000.0 / o.fps);
  if (!o.wav.empty() && !sound.writeWav(o.wav)) {
    std::fprintf(stderr, "volkrane-probe: cannot write %s\n", o.wav.c_str());
    return 1;
  }
  if (!o.unwarmed.empty()) {
    std::ofstream out(o.unwarmed, std::ios::binary);
    // One name per line: the names the frontend lists as drawn without being warmed up.
    for (const std::string& name : front.unwarmed()) out << name << '\n';
    if (!out.flush()) {
      std::fprintf(stderr, "volkrane-probe: cannot write %s\n", o.unwarmed.c_str());
      return 1;
    }
  }
  return 0;
}
