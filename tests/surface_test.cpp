// The interface's surfaces: each with a number of its own, cleared at every painting, and keeping
// its pixel memory while a new size fits in it.
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/draw/surface.h"

namespace {

// Every pixel of the surface transparent.
bool clear(const ui::Surface& s) {
  cairo_surface_t* c = s.surface();
  const unsigned char* data = cairo_image_surface_get_data(c);
  const int stride = cairo_image_surface_get_stride(c);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (reinterpret_cast<const uint32_t*>(data + y * stride)[x] != 0) return false;
  return true;
}

TEST(Surface, ANewSizeStartsClearAndKeepsTheMemoryWhileItFits) {
  struct Step {
    int w, h;
    bool sameMemory; // as the size before
  } steps[] = {
      {100, 60, false}, {80, 40, true},  {100, 60, true}, // smaller, then back
      {120, 80, false}, {130, 82, true},                  // growing takes room to spare
      {136, 84, true},                                    // wider rows, and more of them, still fit
  };
  ui::Surface s;
  const uint64_t id = s.id();
  uint64_t revision = 0;
  const unsigned char* memory = nullptr;
  for (const Step& step : steps) {
    cairo_t* cr = s.begin(step.w, step.h, 1);
    EXPECT_EQ(s.width(), step.w);
    EXPECT_EQ(s.height(), step.h);
    EXPECT_TRUE(clear(s)) << "nothing of the last painting shows at " << step.w << " x " << step.h;
    const unsigned char* now = cairo_image_surface_get_data(s.surface());
    if (step.sameMemory) {
      EXPECT_EQ(now, memory) << step.w << " x " << step.h;
    }
    memory = now;
    EXPECT_GT(s.revision(), revision);
    revision = s.revision();
    EXPECT_EQ(s.id(), id) << "the same picture at every size";
    cairo_set_source_rgba(cr, 1, 0.5, 0, 1);
    cairo_paint(cr);
    s.done();
  }
}

TEST(Surface, EachHasANumberOfItsOwnAndOnlyAKeptOneLetsItsPixelsGo) {
  ui::Surface plain, kept{ui::Surface::Kept{}};
  EXPECT_NE(plain.id(), kept.id());
  EXPECT_FALSE(plain.kept());
  EXPECT_TRUE(kept.kept());
  for (ui::Surface* s : {&plain, &kept}) {
    s->begin(64, 32, 1);
    s->done();
    s->release();
  }
  EXPECT_NE(plain.surface(), nullptr);
  EXPECT_EQ(kept.surface(), nullptr);
  EXPECT_EQ(kept.width(), 64) << "its size stays";
  kept.begin(64, 32, 1);
  ASSERT_NE(kept.surface(), nullptr) << "painted afresh";
  EXPECT_TRUE(clear(kept));
}

} // namespace
