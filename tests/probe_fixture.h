// Runs volkrane-probe in a temporary folder and reads back what it wrote there.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "run_program.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

struct ProbeRun {
  int status = -1;
  std::string err;
};

// A run's bound and its user, as tests::Program has them.
struct RunLimits {
  int seconds = 0;
  bool asPlayer = false;
};

struct ProbeDir : TempDir {
  ProbeDir() : TempDir("volkrane-probe-test") {}

  // Runs the probe in this folder, so that the script's dump files land here, with these options
  // (words split at spaces).
  ProbeRun run(const std::string& options, const RunLimits& limits = {}) const {
    return start(tests::words(options), limits);
  }
  // With the script at file (a path, which may hold a space) after the options.
  ProbeRun runScriptFile(const fs::path& file, const std::string& options) const {
    std::vector<std::string> args = tests::words(options);
    args.insert(args.end(), {"--script", file.string()});
    return start(std::move(args), {});
  }
  ProbeRun script(const std::string& text, const std::string& args = "--sim-only") const {
    std::ofstream(dir / "script.txt") << text;
    return run(args + " --script script.txt");
  }
  nlohmann::json dump(const std::string& name) const {
    std::ifstream in(dir / name);
    return nlohmann::json::parse(in);
  }

private:
  ProbeRun start(std::vector<std::string> args, const RunLimits& limits) const {
    tests::Program probe;
    probe.path = PROBE_EXE;
    probe.args = std::move(args);
    probe.dir = dir;
    probe.err = "stderr.txt";
    probe.seconds = limits.seconds;
    probe.asPlayer = limits.asPlayer;
    ProbeRun r;
    r.status = tests::run(probe);
    std::ifstream e(dir / "stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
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
  EXPECT_EQ(p.runScriptFile(fs::path(PROBE_SCRIPTS) / script, args).status, 0) << script;
  return p;
}

// A screenshot as written by the probe; empty when it is not a PNG.
inline gfx::Canvas readPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto c = gfx::Canvas::fromPng(bytes);
  return c ? std::move(*c) : gfx::Canvas(0, 0);
}
