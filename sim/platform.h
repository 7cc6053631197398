// Everything the platform provides at run time that a test must control.
// The host implements it on SDL; tests and the probe implement it in memory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/synth.h"

namespace sim {

// What the per-user store holds under a key.
struct StoreRead {
  enum class Kind {
    none,       // nothing is stored: the value is ours to write
    text,       // the value, read whole
    unreadable, // something is there that cannot be read as a value: never written over
  };
  Kind kind = Kind::none;
  std::string text;  // the value, for text
  std::string where; // the value's place, for the player ("~/.local/share/…/volkrane.nivel")
  std::string why;   // for unreadable, what stands in the way ("is a folder", "Permission denied")
};

// How a write to the store went: ok, or why not (with the place, as in StoreRead).
struct StoreWrite {
  bool ok = false;
  std::string where, why;
  bool inTheWay = false; // refused: what stands in the value's place cannot be read as one
};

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
  // The per-user store: one small text value under each key, each written whole or not at all.
  virtual StoreRead readStore(std::string_view key) = 0;
  virtual StoreWrite writeStore(std::string_view key, std::string_view value) = 0;
  // One line for the player, about something they should know (on the terminal the game was
  // started from).
  virtual void tell(std::string_view line) = 0;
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
  std::map<std::string, std::string, std::less<>> store; // key -> value
  bool storeFails = false;                               // every read and write fails
  std::vector<std::string> told;
  ViewportSize viewport{1400, 800};
  bool soundFails = false;
  std::unique_ptr<audio::Synth> synth; // the output, once opened
  int soundOpens = 0;                  // how often the game asked for it

  double nowMs() override { return clockMs; }
  void requestPointerLock() override { locked = true; }
  void releasePointerLock() override { locked = false; }
  bool pointerLocked() const override { return locked; }
  bool touchFirst() const override { return touch; }
  // The value under key, if any.
  std::optional<std::string> stored(std::string_view key) const {
    const auto it = store.find(key);
    return it == store.end() ? std::nullopt : std::optional(it->second);
  }
  StoreRead readStore(std::string_view key) override {
    if (storeFails) return {StoreRead::Kind::unreadable, {}, std::string(key), "the store fails"};
    const auto it = store.find(key);
    if (it == store.end()) return {StoreRead::Kind::none, {}, std::string(key), {}};
    return {StoreRead::Kind::text, it->second, std::string(key), {}};
  }
  StoreWrite writeStore(std::string_view key, std::string_view value) override {
    if (storeFails) return {false, std::string(key), "the store fails"};
    store.insert_or_assign(std::string(key), std::string(value));
    return {true, std::string(key), {}};
  }
  void tell(std::string_view line) override { told.emplace_back(line); }
  ViewportSize windowSize() const override { return viewport; }
  audio::Synth* openSound() override {
    ++soundOpens;
    if (soundFails) return nullptr;
    if (!synth) synth = std::make_unique<audio::Synth>(48000, 1);
    return synth.get();
  }
};

} // namespace sim
