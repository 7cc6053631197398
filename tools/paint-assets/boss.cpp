// The boss picture: the warlord from the waist up. The game shows it at half size with its own legs,
// skirt and arms, so the shoulders sit at the lower corners and nothing below y ~268 is seen.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "sim/random.h"
#include "tools/paint-assets/cairo_kit.h"
#include "tools/paint-assets/pictures.h"

namespace paint_assets {

namespace {

constexpr int kBossW = 232, kBossH = 286;
constexpr double kBossMid = 118; // halfway between the two shoulder joints

void outline(cairo_t* cr, double width = 2.2) {
  rgb(cr, kSoot, 0.9);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Green enamelled plate with a gold edge: `shape` traces the plate; light comes from the upper left.
void enamelPlate(cairo_t* cr, const std::function<void()>& shape, double lx, double ly, double r, double trim) {
  shape();
  radial(cr, lx, ly, 0, lx, ly, r, {{0, kGreenShine}, {0.25, kGreenLight}, {0.65, kGreen}, {1, kGreenDark}});
  cairo_fill(cr);
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  // A dark line inside the gold band sets the band off the enamel.
  shape();
  rgb(cr, kSoot, 0.55);
  cairo_set_line_width(cr, 2 * trim + 2.4);
  cairo_stroke(cr);
  shape();
  linear(cr, lx - r * 0.5, ly - r * 0.5, lx + r, ly + r, {{0, kGoldShine}, {0.4, kGold}, {1, kGoldDark}});
  cairo_set_line_width(cr, 2 * trim);
  cairo_stroke(cr);
  cairo_restore(cr);
  shape();
  outline(cr);
}

// A horn as a tube tapering along a cubic from (x0, y0) to its tip at (x3, y3); ridges ring it.
void horn(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
          double width) {
  constexpr int kSteps = 40;
  auto bezier = [](double t, double a, double b, double c, double d) {
    const double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
  };
  std::vector<double> cx, cy, nx, ny, ws;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps, t1 = std::max(0.0, t - 1e-3), t2 = std::min(1.0, t + 1e-3);
    const double dx = bezier(t2, x0, x1, x2, x3) - bezier(t1, x0, x1, x2, x3);
    const double dy = bezier(t2, y0, y1, y2, y3) - bezier(t1, y0, y1, y2, y3);
    const double len = std::hypot(dx, dy);
    cx.push_back(bezier(t, x0, x1, x2, x3));
    cy.push_back(bezier(t, y0, y1, y2, y3));
    nx.push_back(-dy / len);
    ny.push_back(dx / len);
    ws.push_back(width * 0.5 * std::pow(1 - t, 0.85) + 0.4);
  }
  cairo_new_path(cr);
  for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, cx[i] + nx[i] * ws[i], cy[i] + ny[i] * ws[i]);
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, cx[i] - nx[i] * ws[i], cy[i] - ny[i] * ws[i]);
  cairo_close_path(cr);
  cairo_path_t* body = cairo_copy_path(cr);
  linear(cr, x0, y0, x3, y3, {{0, kGoldDark}, {0.35, kGold}, {0.8, kGoldShine}, {1, kBone}});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_append_path(cr, body);
  cairo_clip(cr);
  // Shade the side away from the light, then ring the horn.
  cairo_new_path(cr);
  for (int i = 0; i <= kSteps; ++i) cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 0.2, cy[i] - ny[i] * ws[i] * 0.2);
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 1.2, cy[i] - ny[i] * ws[i] * 1.2);
  rgb(cr, kGoldDark, 0.55);
  cairo_fill(cr);
  for (int i = 3; i < kSteps - 8; i += 4) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx[i] + nx[i] * ws[i] * 1.1, cy[i] + ny[i] * ws[i] * 1.1);
    cairo_line_to(cr, cx[i] - nx[i] * ws[i] * 1.1, cy[i] - ny[i] * ws[i] * 1.1);
    rgb(cr, 0x5a4218, 0.6);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_append_path(cr, body);
  outline(cr, 2);
  cairo_path_destroy(body);
}

void breastplate(cairo_t* cr) {
  auto shape = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 150);
    cairo_curve_to(cr, 50, 152, 34, 170, 30, 196);
    cairo_line_to(cr, 44, 290);
    cairo_line_to(cr, 192, 290);
    cairo_line_to(cr, 206, 196);
    cairo_curve_to(cr, 202, 170, 186, 152, 164, 150);
    cairo_close_path(cr);
  };
  enamelPlate(cr, shape, 92, 178, 150, 4);
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  // The keel down the middle: lit on the left, in shadow on the right.
  cairo_rectangle(cr, 60, 150, kBossMid - 60, 140);
  linear(cr, 60, 0, kBossMid, 0, {{0, 0xffffff, 0}, {1, 0xffffff, 0.10}});
  cairo_fill(cr);
  cairo_rectangle(cr, kBossMid, 150, 80, 140);
  linear(cr, kBossMid, 0, kBossMid + 80, 0, {{0, kSoot, 0.24}, {1, kSoot, 0}});
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, kBossMid - 0.8, 150);
  cairo_line_to(cr, kBossMid - 0.8, 290);
  linear(cr, 0, 150, 0, 290, {{0, 0xffffff, 0.45}, {1, 0xffffff, 0.1}});
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Plates of the belly, each lapping over the one below.
  for (double y : {246.0, 266.0}) {
    auto seam = [&](double dy) {
      cairo_new_path(cr);
      cairo_move_to(cr, 30, y - 8 + dy);
      cairo_curve_to(cr, 80, y + 6 + dy, 156, y + 6 + dy, 206, y - 8 + dy);
    };
    seam(0);
    rgb(cr, kSoot, 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    seam(2.2);
    rgb(cr, kGold, 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The golden lion of the banners, as a head within a sunburst mane.
void lion(cairo_t* cr, double x, double y, double r) {
  constexpr int kRays = 14;
  cairo_new_path(cr);
  for (int i = 0; i < 2 * kRays; ++i) {
    const double a = -kPi / 2 + i * kPi / kRays, rr = i % 2 == 0 ? r : r * 0.7;
    cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * 1.08);
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  rgb(cr, kSoot, 0.85);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  radial(cr, x - r * 0.3, y - r * 0.4, 0, x, y, r, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
  cairo_fill(cr);
  // The face: brow, cheeks and muzzle as one rounded shield.
  const double f = r * 0.56;
  cairo_new_path(cr);
  cairo_move_to(cr, x - f, y - f * 0.55);
  cairo_curve_to(cr, x - f * 0.6, y - f * 1.05, x + f * 0.6, y - f * 1.05, x + f, y - f * 0.55);
  cairo_curve_to(cr, x + f * 1.05, y + f * 0.2, x + f * 0.55, y + f * 1.1, x, y + f * 1.2);
  cairo_curve_to(cr, x - f * 0.55, y + f * 1.1, x - f * 1.05, y + f * 0.2, x - f, y - f * 0.55);
  cairo_close_path(cr);
  radial(cr, x - f * 0.3, y - f * 0.5, 0, x, y, f * 1.3, {{0, kGoldShine}, {0.6, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  rgb(cr, 0x4a3410, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // Eyes, nose and mouth cut dark into the gold.
  rgb(cr, 0x3a2408);
  for (int side : {-1, 1}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + side * f * 0.18, y - f * 0.18);
    cairo_line_to(cr, x + side * f * 0.72, y - f * 0.42);
    cairo_line_to(cr, x + side * f * 0.62, y - f * 0.14);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - f * 0.3, y + f * 0.28);
  cairo_line_to(cr, x + f * 0.3, y + f * 0.28);
  cairo_line_to(cr, x, y + f * 0.6);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y + f * 0.6);
  cairo_line_to(cr, x, y + f * 0.82);
  cairo_move_to(cr, x - f * 0.35, y + f * 0.9);
  cairo_curve_to(cr, x - f * 0.15, y + f * 0.75, x + f * 0.15, y + f * 0.75, x + f * 0.35, y + f * 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void gorget(cairo_t* cr) {
  for (int i = 2; i >= 0; --i) {
    const double y = 140 + i * 10, hw = 46 + i * 9;
    auto shape = [&] {
      cairo_new_path(cr);
      cairo_move_to(cr, kBossMid - hw, y);
      cairo_curve_to(cr, kBossMid - hw * 0.6, y - 8, kBossMid + hw * 0.6, y - 8, kBossMid + hw, y);
      cairo_line_to(cr, kBossMid + hw - 2, y + 14);
      cairo_curve_to(cr, kBossMid + hw * 0.6, y + 7, kBossMid - hw * 0.6, y + 7, kBossMid - hw + 2, y + 14);
      cairo_close_path(cr);
    };
    shape();
    linear(cr, kBossMid - hw, 0, kBossMid + hw, 0,
           {{0, kSteelDark}, {0.3, kSteel}, {0.42, 0xffffff}, {0.6, kSteel}, {1, 0x3a3e46}});
    cairo_fill(cr);
    shape();
    outline(cr, 1.8);
  }
}

void pauldron(cairo_t* cr) {
  // Lames from the lowest up, each lapping over the next; the dome caps the stack.
  struct Lame {
    double x, y, rx, ry;
  };
  constexpr Lame kLames[] = {{22, 254, 28, 18}, {29, 238, 37, 22}, {36, 221, 44, 25}};
  for (const Lame& l : kLames)
    enamelPlate(
        cr, [&] { ellipse(cr, l.x, l.y, l.rx, l.ry, -0.32); }, l.x - 14, l.y - 14, l.rx * 1.6, 2.6);
  // Spikes on the dome, drawn first so the dome sits over their roots.
  for (const auto& [bx, by, tx, ty] : {std::array<double, 4>{30, 178, 4, 150}, {48, 170, 34, 134}}) {
    cairo_new_path(cr);
    cairo_move_to(cr, bx - 8, by + 5);
    cairo_line_to(cr, tx, ty);
    cairo_line_to(cr, bx + 8, by - 3);
    cairo_close_path(cr);
    linear(cr, bx - 6, by, bx + 6, by, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
    cairo_fill_preserve(cr);
    outline(cr, 1.8);
  }
  enamelPlate(
      cr, [&] { ellipse(cr, 46, 200, 48, 34, -0.3); }, 30, 180, 72, 3.4);
  // A bright glint on the dome.
  ellipse(cr, 34, 186, 14, 6, -0.5);
  radial(cr, 34, 186, 0, 34, 186, 14, {{0, 0xffffff, 0.55}, {1, 0xffffff, 0}});
  cairo_fill(cr);
  rivet(cr, 70, 194, 2.4);
  rivet(cr, 58, 212, 2.4);
  rivet(cr, 24, 212, 2.4);
}

void helmet(cairo_t* cr) {
  // Horns first: the shell hides their roots.
  horn(cr, 80, 74, 40, 70, 20, 44, 26, 6, 24);
  horn(cr, 2 * kBossMid - 80, 74, 2 * kBossMid - 40, 70, 2 * kBossMid - 20, 44, 2 * kBossMid - 26, 6, 24);
  auto shell = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 88);
    cairo_curve_to(cr, 64, 44, 90, 22, kBossMid, 22);
    cairo_curve_to(cr, 146, 22, 172, 44, 170, 88);
    cairo_line_to(cr, 168, 124);
    cairo_curve_to(cr, 164, 142, 140, 156, kBossMid, 164);
    cairo_curve_to(cr, 96, 156, 72, 142, 68, 124);
    cairo_close_path(cr);
  };
  enamelPlate(cr, shell, 96, 46, 110, 3);
  // The crest fin along the crown.
  cairo_new_path(cr);
  cairo_move_to(cr, kBossMid - 6, 66);
  cairo_line_to(cr, kBossMid - 6, 26);
  cairo_curve_to(cr, kBossMid - 5, 16, kBossMid - 2, 8, kBossMid, 2);
  cairo_curve_to(cr, kBossMid + 2, 8, kBossMid + 5, 16, kBossMid + 6, 26);
  cairo_line_to(cr, kBossMid + 6, 66);
  cairo_close_path(cr);
  linear(cr, kBossMid - 6, 0, kBossMid + 6, 0, {{0, kGoldShine}, {0.45, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  // The face guard: polished steel.
  auto guard = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 78, 74);
    cairo_curve_to(cr, 100, 68, 136, 68, 158, 74);
    cairo_line_to(cr, 156, 122);
    cairo_curve_to(cr, 152, 140, 136, 150, kBossMid, 156);
    cairo_curve_to(cr, 100, 150, 84, 140, 80, 122);
    cairo_close_path(cr);
  };
  guard();
  linear(cr, 78, 0, 158, 0,
         {{0, kSteelDark}, {0.22, kSteel}, {0.36, 0xf4f6fa}, {0.5, kSteel}, {0.75, 0x8a8f9a}, {1, 0x3a3e46}});
  cairo_fill(cr);
  cairo_save(cr);
  guard();
  cairo_clip(cr);
  cairo_rectangle(cr, 70, 60, 100, 100);
  linear(cr, 0, 70, 0, 156, {{0, 0xffffff, 0.15}, {0.5, 0xffffff, 0}, {1, kSoot, 0.35}});
  cairo_fill(cr);
  cairo_restore(cr);
  guard();
  outline(cr, 2);
  // The brow band over the guard, gold and riveted.
  cairo_new_path(cr);
  cairo_move_to(cr, 67, 70);
  cairo_curve_to(cr, 96, 58, 140, 58, 169, 70);
  cairo_line_to(cr, 169, 80);
  cairo_curve_to(cr, 140, 70, 96, 70, 67, 80);
  cairo_close_path(cr);
  linear(cr, 0, 60, 0, 80, {{0, kGoldShine}, {0.5, kGold}, {1, kGoldDark}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  for (double x : {80.0, 99.0, 137.0, 156.0}) rivet(cr, x, 70, 2);
  // The eye slit, angled into a scowl, and the breathing slot below it; its lower lip catches light.
  auto slit = [cr](double dy) {
    constexpr double kSlit[][2] = {{86, 86},  {112, 94},  {114, 100}, {122, 100}, {124, 94},  {150, 86},
                                   {150, 93}, {124, 103}, {121, 138}, {115, 138}, {112, 103}, {86, 93}};
    cairo_new_path(cr);
    for (const auto& p : kSlit) cairo_line_to(cr, p[0], p[1] + dy);
    cairo_close_path(cr);
  };
  slit(1.3);
  rgb(cr, 0xffffff, 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  slit(0);
  rgb(cr, kSoot);
  cairo_fill(cr);
  // Eyes burning in the dark.
  for (double ex : {101.0, 135.0}) {
    const double tilt = ex < kBossMid ? 0.3 : -0.3;
    cairo_save(cr);
    cairo_translate(cr, ex, 91);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, 1, 0.5);
    radial(cr, 0, 0, 0, 0, 0, 11, {{0, kWhiteHot}, {0.2, kYellow}, {0.45, kFlame, 0.9}, {1, kBlood, 0}});
    cairo_arc(cr, 0, 0, 11, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Breathing holes on the cheeks.
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        ellipse(cr, kBossMid + side * (18 + j * 6.5), 112 + i * 7, 1.6, 1.6);
        rgb(cr, kSoot);
        cairo_fill(cr);
      }
  // Glint on the crown.
  ellipse(cr, 92, 42, 13, 6, -0.6);
  radial(cr, 92, 42, 0, 92, 42, 13, {{0, 0xffffff, 0.5}, {1, 0xffffff, 0}});
  cairo_fill(cr);
}

} // namespace

bool paintBoss(const std::string& webpOut, const std::string& pngOut) {
  gfx::Canvas c(kBossW, kBossH);
  cairo_t* cr = c.cairo();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Fur mantle behind the armour, so no gap shows between plates.
  cairo_new_path(cr);
  sim::SplitMix rng(0x4c454f4e);
  for (double x = 20; x <= 216; x += 8) {
    const double u = (x - kBossMid) / 98;
    const double y = 150 + 30 * u * u;
    cairo_line_to(cr, x - 4, y + 8);
    cairo_line_to(cr, x, y - rng.range(2, 7));
  }
  cairo_line_to(cr, 196, 286);
  cairo_line_to(cr, 40, 286);
  cairo_close_path(cr);
  radial(cr, kBossMid, 150, 10, kBossMid, 200, 120, {{0, 0x7a5232}, {0.5, kLeather}, {1, 0x2a1a0e}});
  cairo_fill_preserve(cr);
  outline(cr, 1.8);
  breastplate(cr);
  lion(cr, kBossMid, 214, 27);
  gorget(cr);
  pauldron(cr);
  cairo_save(cr);
  cairo_translate(cr, 2 * kBossMid, 3);
  cairo_scale(cr, -1, 1);
  pauldron(cr);
  cairo_restore(cr);
  helmet(cr);
  // Old blows: light nicks with a dark lip, scattered where plates face the viewer.
  sim::SplitMix scars(0x53434152);
  constexpr double kScarAreas[][4] = {
      {60, 180, 110, 260}, {126, 180, 176, 260}, {10, 180, 70, 230}, {166, 180, 226, 230}, {84, 30, 152, 60}};
  for (const auto& a : kScarAreas)
    for (int i = 0; i < 3; ++i) {
      const double x = scars.range(a[0], a[2]), y = scars.range(a[1], a[3]);
      const double ang = scars.range(-0.9, 0.9), len = scars.range(4, 9);
      const double dx = std::cos(ang) * len, dy = std::sin(ang) * len;
      if (alphaAt(c, int(x), int(y)) < 255 || alphaAt(c, int(x + dx), int(y + dy)) < 255) continue;
      cairo_new_path(cr);
      cairo_move_to(cr, x, y + 0.9);
      cairo_line_to(cr, x + dx, y + dy + 0.9);
      rgb(cr, kSoot, 0.35);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + dx, y + dy);
      rgb(cr, 0xffffff, 0.3);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  return c.writePng(pngOut.c_str()) && writeWebp(c, webpOut);
}

} // namespace paint_assets
