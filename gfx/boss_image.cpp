/*
 * Copies the WebP bytes, then decodes them on a worker thread the constructor starts. The worker
 * sets done_ with release ordering and finished() reads it with acquire, so take() sees the pixels
 * only after the worker has written them. take() builds one Canvas and afterwards returns nothing.
 */
#include "gfx/boss_image.h"

#include <webp/decode.h>

#include <cstdio>

namespace gfx {

BossImageLoader::BossImageLoader(std::span<const uint8_t> webp) : webp_(webp.begin(), webp.end()) {
  worker_ = std::thread([this] {
    int w = 0, h = 0;
    if (uint8_t* pixels = WebPDecodeRGBA(webp_.data(), webp_.size(), &w, &h)) {
      rgba_.assign(pixels, pixels + size_t(w) * h * 4);
      WebPFree(pixels);
      width_ = w;
      height_ = h;
    } else if (!webp_.empty()) {
      std::fprintf(stderr, "volkrane: the warlord's picture does not decode; the frames stay without it\n");
    }
    done_.store(true, std::memory_order_release);
  });
}

BossImageLoader::~BossImageLoader() {
  if (worker_.joinable()) worker_.join();
}

void BossImageLoader::wait() {
  if (worker_.joinable()) worker_.join();
}

std::optional<Canvas> BossImageLoader::take() {
  if (!finished() || taken_ || width_ <= 0 || height_ <= 0) return std::nullopt;
  taken_ = true;
  return Canvas::fromRgba(width_, height_, rgba_);
}

} // namespace gfx
