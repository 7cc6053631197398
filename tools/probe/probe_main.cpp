// volkrane-probe: runs the real game on a virtual clock with scripted input, and writes
// state dumps for tests and measurements. Deterministic for a given script, options and build.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "sim/build_level.h"
#include "sim/game.h"
#include "tools/probe/dump.h"
#include "tools/probe/script.h"
#include "ui/store_file.h"

namespace {

struct Options {
  std::string script;
  long frames = -1;
  double fps = 60;
  uint64_t seed = 1;
  int width = 1400, height = 800;
  std::string storage;
  bool simOnly = false;
  bool touch = false;
};

// The platform of a probe run: the virtual clock, a lock that is granted at once,
// a folder for the store.
class ProbePlatform : public Platform {
public:
  double clockMs = 0;
  bool locked = false;
  bool touch = false;
  std::string storeDir;
  ViewportSize viewport;

  double nowMs() override { return clockMs; }
  void requestPointerLock() override { locked = true; }
  void releasePointerLock() override { locked = false; }
  bool pointerLocked() const override { return locked; }
  bool touchFirst() const override { return touch; }
  std::optional<std::string> readStore(std::string_view key) override { return readStoreFile(storeDir, key); }
  bool writeStore(std::string_view key, std::string_view value) override {
    return writeStoreFile(storeDir, key, value);
  }
  ViewportSize viewportSize() const override { return viewport; }
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "volkrane-probe: %s\n", why.c_str());
  std::fprintf(stderr, "usage: volkrane-probe [--script FILE|-] [--frames N] [--fps N] [--seed N] [--size WxH]\n"
                       "                      [--storage DIR] [--sim-only] [--touch]\n");
  std::exit(2);
}

bool parseWhole(const char* s, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s, &end, 10);
  return errno == 0 && end != s && *end == 0;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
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
      if (!parseWhole(value(), n) || n <= 0) usage("--fps takes a positive whole number");
      o.fps = static_cast<double>(n);
    } else if (a == "--seed") {
      if (!parseWhole(value(), n)) usage("--seed takes a whole number");
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--size") {
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(value(), "%dx%d%c", &w, &h, &tail) != 2 || w < 0 || h < 0) usage("--size takes WxH");
      o.width = w;
      o.height = h;
    } else if (a == "--storage")
      o.storage = value();
    else if (a == "--sim-only")
      o.simOnly = true;
    else if (a == "--touch")
      o.touch = true;
    else
      usage("unknown option " + a);
  }
  return o;
}

std::string readScript(const std::string& path) {
  if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(path);
  if (!in) usage("cannot read the script " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string makeTempStore() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/volkrane-probe-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "volkrane-probe: cannot make a temporary store: %s\n", std::strerror(errno));
    std::exit(1);
  }
  return pattern;
}

void setField(Game& g, const std::string& field, double v) {
  Player& p = g.world.player;
  if (field == "player.x")
    p.x = v;
  else if (field == "player.z")
    p.z = v;
  else if (field == "player.yaw")
    p.yaw = v;
  else if (field == "player.pitch")
    p.pitch = v;
  else if (field == "player.hp")
    p.hp = v;
  else if (field == "player.weapon")
    p.weapon = static_cast<int>(v);
  else if (field == "ammo.bal")
    p.ammo.bal = static_cast<int>(v);
  else if (field == "ammo.car")
    p.ammo.car = static_cast<int>(v);
  else if (field == "ammo.coh")
    p.ammo.coh = static_cast<int>(v);
  else if (field == "ammo.cel")
    p.ammo.cel = static_cast<int>(v);
  else if (field.rfind("owned.", 0) == 0)
    p.owned[field[6] - '0'] = v != 0;
  else if (field == "unlocked")
    g.unlocked = static_cast<int>(v);
  updateHUD(g);
}

// Applies a set-up or input command that is delivered before its frame runs.
void deliver(Game& g, const ScriptCommand& c) {
  if (c.name == "load") {
    const int i = std::stoi(c.args[0]);
    loadLevel(g, i, kitFor(i));
  } else if (c.name == "set") {
    setField(g, c.args[0], std::stod(c.args[1]));
  }
}

bool writeDump(Game& g, const std::string& path, long frame, double t) {
  std::ofstream out(path);
  out << dumpState(g, frame, t).dump(1) << '\n';
  return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
  const Options o = parseOptions(argc, argv);
  std::vector<ScriptCommand> script;
  if (!o.script.empty()) {
    try {
      script = parseScript(readScript(o.script));
      std::stable_sort(script.begin(), script.end(),
                       [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "volkrane-probe: %s: %s\n", o.script.c_str(), e.what());
      return 2;
    }
  }
  long frames = o.frames;
  if (frames < 0) {
    frames = 1;
    for (const ScriptCommand& c : script) frames = std::max(frames, c.frame + 1);
  }

  ProbePlatform platform;
  platform.touch = o.touch;
  platform.viewport = {o.width, o.height};
  platform.storeDir = o.storage.empty() ? makeTempStore() : o.storage;

  Game g;
  initGame(g, platform, o.seed);
  boot(g);

  size_t next = 0;
  for (long k = 0; k < frames; ++k) {
    const double t = static_cast<double>(k) * 1000.0 / o.fps;
    platform.clockMs = t;
    const size_t first = next;
    for (; next < script.size() && script[next].frame <= k; ++next) deliver(g, script[next]);
    loop(g, t);
    for (size_t i = first; i < next; ++i) {
      const ScriptCommand& c = script[i];
      if (c.name == "state" && !writeDump(g, c.args[0], k, t)) {
        std::fprintf(stderr, "volkrane-probe: line %d: cannot write %s\n", c.line, c.args[0].c_str());
        return 1;
      }
    }
  }
  return 0;
}
