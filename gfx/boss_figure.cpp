#include "gfx/boss_figure.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFrameSize = 256;

// clang-format off
constexpr std::string_view BG    = "#26462a"; // green
constexpr std::string_view BGD   = "#142a16"; // dark green
constexpr std::string_view BGH   = "#3a6236"; // light green
constexpr std::string_view GOLD  = "#c9a24a";
constexpr std::string_view GOLDD = "#8a6a2a"; // dark gold
constexpr std::string_view STEEL = "#c4c8d0";
constexpr std::string_view LEATH = "#5a3a22"; // leather
// clang-format on

} // namespace

void bossLeg(Canvas& g, double cx, double lift) {
  R(g, "#23261f", cx - 13, 168, 26, 44 - lift);
  // Alternate rows of mail would be offset by half a link; with rows at 170 + 4k every row
  // falls on the shifted phase.
  for (int y = 170; y < 210 - lift; y += 4) {
    const double shift = y % 8 != 0 ? 2 : 0;
    for (int j = 0; j < 6; ++j) R(g, "#3a3e36", cx - 12 + 4 * j + shift, y, 2, 2);
  }
  circ(g, GOLD, cx, 212 - lift, 10);
  circ(g, BG, cx, 212 - lift, 7);
  circ(g, BGH, cx - 2, 210 - lift, 3);
  R(g, BGD, cx - 12, 219 - lift, 24, 28);
  R(g, BG, cx - 10, 219 - lift, 20, 28);
  R(g, BGH, cx - 8, 221 - lift, 5, 24);
  R(g, GOLD, cx - 12, 219 - lift, 24, 2);
  R(g, GOLDD, cx - 1, 222 - lift, 2, 24);
  R(g, "#1a1c18", cx - 16, 246 - lift, 32, 9);
  R(g, GOLD, cx - 16, 246 - lift, 32, 2);
}

void bossSword(Canvas& g, double hx, double hy, double ang, double len) {
  g.save();
  g.translate(hx, hy);
  g.rotate(ang);
  bPoly(g, "#8a8e96", {{-5, -14}, {5, -14}, {5, -len + 12}, {0, -len}, {-5, -len + 12}});
  bPoly(g, STEEL, {{-4, -14}, {1, -14}, {1, -len + 10}, {0, -len + 2}, {-4, -len + 12}});
  R(g, "#eef2f8", -1, -len + 14, 1, len - 30);
  R(g, "#6a6e76", 2, -len + 14, 1, len - 30);
  R(g, GOLDD, -20, -15, 40, 7);
  R(g, GOLD, -19, -15, 38, 4);
  circ(g, GOLD, -20, -11, 4);
  circ(g, GOLD, 20, -11, 4);
  R(g, LEATH, -4, -8, 8, 20);
  for (int y = -6; y <= 10; y += 4) R(g, "#3a2414", -4, y, 8, 1);
  circ(g, GOLD, 0, 15, 6);
  circ(g, "#2a6a2a", 0, 15, 2.5);
  g.restore();
}

void bossPistolSide(Canvas& g, double hx, double hy) {
  g.save();
  g.translate(hx, hy);
  bPoly(g, "#5a3a22", {{-4, -4}, {8, -4}, {12, 18}, {0, 20}});
  R(g, GOLD, 1, 4, 8, 2);
  R(g, GOLD, 2, 12, 8, 2);
  R(g, "#26282c", -2, -14, 50, 10);
  R(g, "#3a3e44", -2, -14, 50, 3);
  R(g, GOLD, 0, -6, 50, 2);
  R(g, "#111", 46, -12, 3, 6);
  R(g, "#26282c", 4, -18, 8, 4);
  R(g, GOLD, 20, -13, 10, 1);
  g.restore();
}

void bossPistolFront(Canvas& g, double hx, double hy, bool flash) {
  R(g, "#3a2414", hx - 6, hy, 12, 22);
  R(g, "#26282c", hx - 11, hy - 18, 22, 20);
  R(g, "#3a3e44", hx - 11, hy - 18, 22, 4);
  circ(g, GOLD, hx, hy - 8, 8);
  circ(g, "#111", hx, hy - 8, 5);
  if (!flash) return;
  g.save();
  g.translate(hx, hy - 8);
  // A fixed star: the shot frame must look the same every time it is shown.
  g.setFillStyle("#ff8a1a");
  g.beginPath();
  for (int i = 0; i < 16; ++i) {
    const double a = i / 16.0 * 2 * kPi;
    const double r = i % 2 != 0 ? 10 : 28;
    if (i == 0)
      g.moveTo(std::cos(a) * r, std::sin(a) * r);
    else
      g.lineTo(std::cos(a) * r, std::sin(a) * r);
  }
  g.closePath();
  g.fill();
  circ(g, "#ffe66a", 0, 0, 11);
  circ(g, "#fff", 0, 0, 5);
  g.restore();
}

void drawBoss(Canvas& g, std::string_view f, bool noWeapons, BossPicture img) {
  g.clearRect(0, 0, g.width(), g.height());
  bossLeg(g, 106, f == "w0" ? 5 : 0);
  bossLeg(g, 150, f == "w1" ? 5 : 0);
  if (img) {
    // The picture is drawn at half its size, so it needs filtering; the rest is hard-edged.
    g.setImageSmoothingEnabled(true);
    g.drawImage(*img, 70, 4, 116, 143);
    g.setImageSmoothingEnabled(false);
  }
  // The skirt and belt go over the picture's lower edge.
  bPoly(g, GOLDD, {{76, 140}, {180, 140}, {188, 184}, {68, 184}});
  bPoly(g, BG, {{79, 143}, {127, 143}, {125, 181}, {72, 181}});
  bPoly(g, BG, {{129, 143}, {177, 143}, {184, 181}, {131, 181}});
  bPoly(g, BGH, {{82, 146}, {96, 146}, {92, 176}, {78, 176}});
  bPoly(g, BGH, {{132, 146}, {146, 146}, {146, 176}, {134, 176}});
  R(g, LEATH, 76, 138, 104, 7);
  R(g, GOLD, 122, 137, 12, 9);
  R(g, "#3a2414", 126, 140, 4, 3);
  if (noWeapons) return;

  if (f == "atk") {
    bLine(g, BGD, 17, 80, 120, 98, 172);
    bLine(g, BG, 12, 80, 120, 98, 172);
    R(g, GOLD, 84, 138, 14, 3);
    // The trail keeps the round cap the arm's stroke left behind.
    g.setStrokeStyle("rgba(255,255,255,.55)");
    g.setLineWidth(5);
    g.beginPath();
    g.arc(100, 176, 150, -0.15 * kPi, 0.12 * kPi);
    g.stroke();
    bossSword(g, 100, 176, 2.05, 150);
    circ(g, "#2a2c2a", 100, 176, 9);
    circ(g, GOLD, 100, 176, 4);
  } else {
    bLine(g, BGD, 17, 78, 122, 66, 168);
    bLine(g, BG, 12, 78, 122, 66, 168);
    R(g, GOLD, 68, 146, 14, 3);
    bossSword(g, 66, 172, -0.33, 150);
    circ(g, "#2a2c2a", 66, 172, 9);
    circ(g, GOLD, 66, 172, 4);
  }

  if (f == "aim" || f == "atk2") {
    bLine(g, BGD, 18, 180, 124, 178, 112);
    bLine(g, BG, 13, 180, 124, 178, 112);
    circ(g, "#2a2c2a", 178, 110, 9);
    bossPistolFront(g, 178, 108, f == "atk2");
  } else {
    bLine(g, BGD, 17, 178, 122, 190, 166);
    bLine(g, BG, 12, 178, 122, 190, 166);
    R(g, GOLD, 178, 144, 14, 3);
    bossPistolSide(g, 192, 168);
    circ(g, "#2a2c2a", 190, 168, 9);
    circ(g, GOLD, 190, 168, 4);
  }
}

void drawBossDead(Canvas& g, BossPicture img) {
  g.clearRect(0, 0, g.width(), g.height());
  g.setFillStyle("#4a0a06");
  g.beginPath();
  g.ellipse(128, 246, 120, 10, 0, 0, 2 * kPi);
  g.fill();

  Canvas body(kFrameSize, kFrameSize);
  drawBoss(body, "dead", true, img);
  g.save();
  // A quarter turn clockwise lays the feet to the left; the centre sits 58 scaled pixels above
  // row 252 so that the picture's far side (58 right of centre) rests on the floor.
  g.translate(128, 252 - 58 * 0.9);
  g.rotate(kPi / 2);
  g.scale(0.9, 0.9);
  g.setImageSmoothingEnabled(true);
  g.drawImage(body, -128, -128);
  g.restore();

  bossSword(g, 150, 250, -kPi / 2 + 0.04, 130);
  g.save();
  g.translate(40, 244);
  g.rotate(0.3);
  bossPistolSide(g, 0, 0);
  g.restore();
}

void paintBoss(Canvas& g, std::string_view k, BossPicture img) {
  assert(g.width() == kFrameSize && g.height() == kFrameSize);
  if (k == "dead") {
    drawBossDead(g, img);
  } else if (k == "pain") {
    drawBoss(g, "w0", false, img);
    painify(g, kFrameSize, .45);
  } else {
    drawBoss(g, k, false, img);
  }
}

} // namespace gfx
