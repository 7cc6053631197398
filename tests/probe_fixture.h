// Runs volkrane-probe in a temporary folder and reads back what it wrote there.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "gfx/canvas.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

struct ProbeRun {
  int status = -1;
  std::string err;
};

struct ProbeDir : TempDir {
  ProbeDir() : TempDir("volkrane-probe-test") {}

  // Runs the probe in this folder, so that the script's dump files land here; a wrapper (such as
  // "timeout 60 ") goes before it.
  ProbeRun run(const std::string& args, const std::string& wrapper = "") const {
    const std::string cmd = "cd '" + dir.string() + "' && " + wrapper + "'" PROBE_EXE "' " + args + " 2>stderr.txt";
    ProbeRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream e(dir / "stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }
  ProbeRun script(const std::string& text, const std::string& args = "--sim-only") const {
    std::ofstream(dir / "script.txt") << text;
    return run(args + " --script script.txt");
  }
  nlohmann::json dump(const std::string& name) const {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
  }
};

// How often a sound was asked for in a dump's log.
inline int heard(const nlohmann::json& d, const std::string& name) {
  int n = 0;
  for (const nlohmann::json& r : d["sounds"]) n += r["name"] == name;
  return n;
}

// Runs a script of tests/probe in a new folder.
inline ProbeDir played(const std::string& script, const std::string& args = "--sim-only") {
  ProbeDir p;
  EXPECT_EQ(p.run(args + " --script '" + PROBE_SCRIPTS + "/" + script + "'").status, 0) << script;
  return p;
}

// A screenshot as written by the probe; empty when it is not a PNG.
inline gfx::Canvas readPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto c = gfx::Canvas::fromPng(bytes);
  return c ? std::move(*c) : gfx::Canvas(0, 0);
}
