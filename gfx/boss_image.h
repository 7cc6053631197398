// Decodes the embedded warlord picture on one worker thread at start-up; the game thread
// collects the pixels between frames. Never blocks the game thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "gfx/canvas.h"

namespace gfx {

class BossImageLoader {
public:
  // Starts decoding a copy of the WebP bytes; an empty span means there is no picture.
  explicit BossImageLoader(std::span<const uint8_t> webp);
  ~BossImageLoader();
  BossImageLoader(const BossImageLoader&) = delete;
  BossImageLoader& operator=(const BossImageLoader&) = delete;

  // Once decoding has finished: the picture, handed over once; nothing before that, and
  // nothing ever when it failed to decode or has no width.
  std::optional<Canvas> take();
  // True once the worker is done, whatever the outcome.
  bool finished() const { return done_.load(std::memory_order_acquire); }
  // Waits for the worker (for tests and the probe, which must be deterministic).
  void wait();

private:
  std::vector<uint8_t> webp_;
  std::vector<uint8_t> rgba_;
  int width_ = 0, height_ = 0;
  bool taken_ = false;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

} // namespace gfx
