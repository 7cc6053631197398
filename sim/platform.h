// Everything the platform provides at run time that a test must control.
// The host implements it on SDL; tests and the probe implement it in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "audio/synth.h"

namespace sim {

struct ViewportSize {
  int width = 0, height = 0; // layout (logical) pixels
};

class Platform {
public:
  virtual ~Platform() = default;
  virtual double nowMs() = 0; // the millisecond clock
  virtual void requestPointerLock() = 0;
  virtual void releasePointerLock() = 0;
  virtual bool pointerLocked() const = 0;
  virtual bool touchFirst() const = 0;
  // The per-user store: one text value under one key. Failures read as nothing / false.
  virtual std::optional<std::string> readStore(std::string_view key) = 0;
  virtual bool writeStore(std::string_view key, std::string_view value) = 0;
  // The window's inside, in layout pixels; the play area is what the HUD bar leaves of it.
  virtual ViewportSize windowSize() const = 0;
  // Device pixels per CSS px of the window (2 on a doubled display).
  virtual double pixelRatio() const { return 1; }
  // The sound output, made on the first user action that asks for it: the synthesiser that feeds
  // it, or nullptr when none can be made (the game runs silent and asks again next time).
  virtual audio::Synth* openSound() = 0;
  // Asks a suspended output to go on, without waiting for it.
  virtual void resumeSound() {}
};

// A platform held wholly in memory, for tests.
class MemoryPlatform : public Platform {
public:
  double clockMs = 0;
  bool locked = false;
  bool touch = false;
  std::optional<std::string> stored;
  bool storeFails = false;
  ViewportSize viewport{1400, 800};
  bool soundFails = false;
  std::unique_ptr<audio::Synth> synth; // the output, once opened
  int soundOpens = 0;                  // how often the game asked for it

  double nowMs() override { return clockMs; }
  void requestPointerLock() override { locked = true; }
  void releasePointerLock() override { locked = false; }
  bool pointerLocked() const override { return locked; }
  bool touchFirst() const override { return touch; }
  std::optional<std::string> readStore(std::string_view) override {
    if (storeFails) return std::nullopt;
    return stored;
  }
  bool writeStore(std::string_view, std::string_view value) override {
    if (storeFails) return false;
    stored = std::string(value);
    return true;
  }
  ViewportSize windowSize() const override { return viewport; }
  audio::Synth* openSound() override {
    ++soundOpens;
    if (soundFails) return nullptr;
    if (!synth) synth = std::make_unique<audio::Synth>(48000, 1);
    return synth.get();
  }
};

} // namespace sim
