/*
 * Paints the eight 64 x 64 environment textures with three small helpers: pick chooses a palette
 * colour from one generator draw, fl floors to an int, and rgba writes a computed alpha as colour
 * text. Each painter lays a base colour, then a fixed grid of tiles with lit and shaded edges,
 * then scattered detail. The positions, shades and counts of that detail all come from srand in a
 * fixed order, so adding, removing or reordering any next() call changes the pattern from that
 * draw on.
 */
#include "gfx/env_textures.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace gfx {

namespace {

// clang-format off
constexpr std::string_view kBrickColours[] = {"#7a3218", "#6a2a14", "#8a3c1e", "#5e2612"};
constexpr std::string_view kFloorColours[] = {"#3a322a", "#342c25", "#40362d"};
constexpr std::string_view kStoneColours[] = {"#5a5650", "#4e4a45", "#625d56", "#55504a"};
constexpr std::string_view kFleshColours[] = {"#6a1a14", "#7a2418", "#5a1210", "#8a3020"};
// clang-format on
static_assert(std::size(kBrickColours) == 4 && std::size(kFloorColours) == 3);
static_assert(std::size(kStoneColours) == 4 && std::size(kFleshColours) == 4);

// Floor, not truncation: negative offsets such as srand.next() * 40 - 20 round down, so -0.5 gives
// -1.
int fl(double v) { return static_cast<int>(std::floor(v)); }

// Takes one draw per call; next() must stay below 1 for the index to stay under N. For example,
// 0.74 * 4 = 2.96 picks index 2.
template <size_t N> std::string_view pick(const std::string_view (&colours)[N], SeededRandom& srand) {
  return colours[fl(srand.next() * N)];
}

// The shortest text that reads back as the same double, so a computed alpha reaches the
// surface unrounded.
std::string rgba(int r, int g, int b, double a) {
  // With no format argument, to_chars writes the shortest form that reads back exactly, and that
  // fits in 32 characters for any double.
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, a).ptr;
  return "rgba(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," + std::string(buf, end) +
         ")";
}

} // namespace

void drawBrick(Canvas& g, SeededRandom& srand) {
  R(g, "#2a120a", 0, 0, 64, 64);
  for (int row = 0; row <= 7; ++row) {
    // Eight courses of 8 rows fill the 64 rows, and odd courses shift by half a brick (8 of 16).
    const int y = 8 * row;
    const int offset = row % 2 == 1 ? 8 : 0;
    // Column -1 only shows on odd rows, but every brick takes its draws.
    for (int column = -1; column <= 3; ++column) {
      const int x = 16 * column + offset;
      const std::string_view colour = pick(kBrickColours, srand);
      // A 15 x 7 brick in its 16 x 8 cell leaves a one-pixel mortar line of the base colour.
      R(g, colour, x + 1, y + 1, 15, 7);
      R(g, shade(colour, +25), x + 1, y + 1, 15, 1);
      R(g, shade(colour, -25), x + 1, y + 7, 15, 1);
      for (int i = 0; i < 6; ++i) {
        // Each brick takes 19 draws (one pick, then six specks of three), and 40 bricks plus the
        // 15 crack draws give the header's 775.
        const int amount = fl(srand.next() * 40 - 20);
        const int dx = fl(srand.next() * 14);
        // dy runs 0 to 4, which keeps the specks between the highlight row y + 1 and the shadow
        // row y + 7.
        const int dy = fl(srand.next() * 5);
        R(g, shade(colour, amount), x + 1 + dx, y + 2 + dy, 2, 1);
      }
    }
  }
  for (int i = 0; i < 5; ++i) {
    const int x = fl(srand.next() * 60);
    const int y = fl(srand.next() * 30);
    const int length = 20 + fl(srand.next() * 20);
    R(g, "rgba(40,20,10,.5)", x, y, 1, length);
  }
}

void drawMetal(Canvas& g, SeededRandom& srand) {
  R(g, "#3b423d", 0, 0, 64, 64);
  for (int py = 0; py <= 1; ++py) {
    for (int px = 0; px <= 1; ++px) {
      // Four 32 x 32 plates, each lit on its top and left and shaded on its bottom and right.
      const int x = 32 * px, y = 32 * py;
      R(g, "#4a534c", x + 1, y + 1, 30, 30);
      R(g, "#5f6a61", x + 1, y + 1, 30, 2);
      R(g, "#5f6a61", x + 1, y + 1, 2, 30);
      R(g, "#262b27", x + 1, y + 29, 30, 2);
      R(g, "#262b27", x + 29, y + 1, 2, 30);
      for (const auto [a, b] : {std::array{4, 4}, {26, 4}, {4, 26}, {26, 26}}) {
        R(g, "#8a938a", x + a, y + b, 2, 2);
        R(g, "#1e221f", x + a + 1, y + b + 1, 1, 1);
      }
      for (int s = 0; s < 3; ++s) {
        const int sx = x + 6 + fl(srand.next() * 20);
        const int len = 6 + fl(srand.next() * 16);
        // The step to the right on every third row makes the streak run ragged.
        for (int j = 0; j < len; ++j) {
          // The streak fades as it runs down: for len 6, j = 3 gives 0.6 - 0.5 * 0.6 = 0.3.
          const double alpha = 0.6 - (static_cast<double>(j) / len) * 0.6;
          R(g, rgba(150, 70, 25, alpha), j % 3 == 0 ? sx + 1 : sx, y + 6 + j, 2, 1);
        }
      }
    }
  }
  noise(g, srand, 64, 300, 50);
}

void drawTech(Canvas& g, SeededRandom& srand) {
  R(g, "#1d1a22", 0, 0, 64, 64);
  for (int y = 0; y <= 48; y += 16) {
    R(g, "#2b2733", 0, y, 64, 1);
    R(g, "#131117", 0, y + 15, 64, 1);
  }
  R(g, "#15121a", 28, 0, 8, 64);
  R(g, "#3a4a24", 30, 0, 4, 64);
  for (int y = 2; y <= 58; y += 8) R(g, "#9bd14a", 31, y, 2, 4);
  // Five draws per pass, in this order: vent x, vent y, lamp colour, lamp x, lamp y.
  for (int i = 0; i < 6; ++i) {
    const int vx = 4 + fl(srand.next() * 18);
    const int vy = 4 + fl(srand.next() * 56);
    R(g, "#0a080c", vx, vy, 6, 3);
    const std::string_view lamp = srand.next() < .5 ? "#b3261e" : "#e0a93f";
    const int lx = 42 + fl(srand.next() * 16);
    const int ly = 4 + fl(srand.next() * 56);
    R(g, lamp, lx, ly, 2, 2);
  }
  noise(g, srand, 64, 200, 40);
}

void drawFloor(Canvas& g, SeededRandom& srand) {
  R(g, "#1c1612", 0, 0, 64, 64);
  for (int py = 0; py <= 1; ++py) {
    for (int px = 0; px <= 1; ++px) {
      const int X = 32 * px, Y = 32 * py;
      const std::string_view colour = pick(kFloorColours, srand);
      R(g, colour, X + 1, Y + 1, 30, 30);
      R(g, shade(colour, +12), X + 1, Y + 1, 30, 1);
      for (int i = 0; i < 40; ++i) {
        const int amount = fl(srand.next() * 30 - 15);
        // dx up to 28 keeps a 2 x 2 speck inside the tile's 30 columns, X + 1 through X + 30.
        const int dx = fl(srand.next() * 29);
        const int dy = fl(srand.next() * 29);
        R(g, shade(colour, amount), X + 1 + dx, Y + 1 + dy, 2, 2);
      }
      // Each tile takes 134 draws (one pick, 120 for the specks, one for this start and 12 for the
      // steps), and four tiles give 536.
      int cx = X + 5 + fl(srand.next() * 20), cy = Y + 5;
      // The step after the last pixel is drawn too: the draw count depends on it.
      for (int i = 0; i < 12; ++i) {
        R(g, "#1a1410", cx, cy);
        // fl(next * 3) - 1 is -1, 0 or 1, so the crack wanders sideways as it goes down.
        cx += fl(srand.next() * 3) - 1;
        cy += 1;
      }
    }
  }
}

void drawCeil(Canvas& g, SeededRandom& srand) {
  R(g, "#1b1512", 0, 0, 64, 64);
  for (int x = 0; x <= 32; x += 32) {
    R(g, "#2c221c", x, 0, 8, 64);
    R(g, "#3a2d24", x, 0, 2, 64);
  }
  for (int i = 0; i < 200; ++i) {
    // Three draws per speck, alpha first; 200 specks give the header's 600.
    const double alpha = srand.next() * .4;
    const int x = fl(srand.next() * 64);
    const int y = fl(srand.next() * 64);
    R(g, rgba(0, 0, 0, alpha), x, y);
  }
}

void drawStone(Canvas& g, SeededRandom& srand) {
  R(g, "#1e1c1a", 0, 0, 64, 64);
  for (int row = 0; row <= 3; ++row) {
    const int y = 16 * row;
    // Four courses of 16 rows; odd courses shift by half a stone (16 of 32).
    const int offset = row % 2 == 1 ? 16 : 0;
    // Columns -1 and 2 lie partly or wholly off the surface; they still take their draws.
    for (int column = -1; column <= 2; ++column) {
      const int x = 32 * column + offset;
      const std::string_view colour = pick(kStoneColours, srand);
      R(g, colour, x + 1, y + 1, 31, 15);
      R(g, shade(colour, +18), x + 1, y + 1, 31, 1);
      R(g, shade(colour, -22), x + 1, y + 15, 31, 1);
      // Sixteen stones of 43 draws each (one pick, then 14 specks of three), plus the four moss
      // draws, give 692.
      for (int i = 0; i < 14; ++i) {
        const int amount = fl(srand.next() * 30 - 15);
        const int dx = fl(srand.next() * 28);
        const int dy = fl(srand.next() * 12);
        R(g, shade(colour, amount), x + 2 + dx, y + 2 + dy, 2, 1);
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const int x = fl(srand.next() * 60);
    // Each moss trail zigzags between x and x + 1 as it runs down from row 40 to row 58.
    for (int j = 0; j <= 9; ++j) R(g, "rgba(40,80,30,.35)", x + j % 2, 40 + 2 * j, 2, 2);
  }
}

void drawBanner(Canvas& g, SeededRandom& srand) {
  // The stone beneath takes every generator draw, and the banner drawn over it is fixed.
  drawStone(g, srand);
  R(g, "#3a2a1a", 12, 1, 40, 3);
  R(g, "#c9a24a", 12, 1, 40, 1);
  R(g, "#1f4a22", 16, 4, 32, 48);
  // The cloth's tip narrows by two pixels a side per row: at k = 7, row 59 spans x 30 to 33.
  for (int k = 0; k <= 7; ++k) R(g, "#1f4a22", 16 + 2 * k, 52 + k, 32 - 4 * k, 1);
  R(g, "#2a5e2c", 20, 6, 3, 44);
  R(g, "#163a18", 40, 6, 3, 44);
  R(g, "#c9a24a", 16, 4, 2, 48);
  R(g, "#c9a24a", 46, 4, 2, 48);
  R(g, "#c9a24a", 16, 6, 32, 1);

  constexpr std::string_view L = "#d8b050", D = "#9a7a30";
  // clang-format off
  R(g, L, 26, 24, 12, 8);  // body
  R(g, L, 32, 16,  7, 7);  // head
  R(g, D, 30, 15,  3, 10); // mane
  R(g, L, 26, 32,  3, 7);  // legs
  R(g, L, 35, 32,  3, 7);
  R(g, L, 38, 20,  5, 2);  // muzzle
  R(g, L, 38, 26,  5, 2);  // forepaw
  R(g, L, 23, 17,  2, 9);  // tail
  R(g, L, 21, 16,  3, 2);
  R(g, "#1f4a22", 36, 18); // eye: a hole to the cloth
  R(g, D, 37, 21,  2, 1);  // mouth
  // clang-format on
}

void drawFlesh(Canvas& g, SeededRandom& srand) {
  R(g, "#4a0e0c", 0, 0, 64, 64);
  for (int i = 0; i < 120; ++i) {
    const std::string_view colour = pick(kFleshColours, srand);
    const double x = srand.next() * 64;
    const double y = srand.next() * 64;
    // Radius 2 to 7; each blob takes four draws: colour, x, y, radius.
    const double r = 2 + srand.next() * 5;
    circ(g, colour, x, y, r);
  }
  for (int i = 0; i < 6; ++i) {
    // Each vein starts on the top row, and 40 steps of 1.6 take it down to y = 62.4.
    double x = srand.next() * 64, y = 0;
    // Truncation, not floor: a vein just left of the edge still shows in column 0.
    for (int step = 0; step < 40; ++step) {
      R(g, "#2a0406", std::trunc(x), std::trunc(y), 2, 2);
      // The vein drifts up to 1.5 pixels either way per step.
      x += srand.next() * 3 - 1.5;
      y += 1.6;
    }
  }
  for (int i = 0; i < 8; ++i) {
    const int x = fl(srand.next() * 60);
    const int y = fl(srand.next() * 60);
    R(g, "#e8dcc0", x, y, 2, 3);
  }
  noise(g, srand, 64, 200, 40);
}

} // namespace gfx
