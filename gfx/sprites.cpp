/*
 * Paints the monster, effect, pickup and menu-cursor pictures from fixed rectangles and discs,
 * back to front, so later shapes cover earlier ones. Each monster painter turns its frame name
 * into a Pose. For "dead" it paints a flat corpse on the bottom rows and returns early. Otherwise
 * it paints legs, body, head and face, then arms that either swing with the walk or rise for the
 * attack. Effects are a radial glow looked up by key or a few hand-placed shapes, and pickups are
 * chosen by a single letter.
 */
#include "gfx/sprites.h"

#include <cassert>
#include <cstdio>
#include <iterator>

#include "data/skull.h"

namespace gfx {

namespace {

// What a frame name asks of a painter. l1 and l2 shorten the left and right leg (lifting that
// foot); s swings the arms against the legs; t is the second step of the looks that do not walk.
struct Pose {
  // atk and dead pick the alternative pictures; neither sets any of the offsets below.
  bool atk = false, dead = false;
  int l1 = 0, l2 = 0, s = 0, t = 0;
};

// w0 lifts only the right foot. w1 lifts the left foot, swings the arms and sets the second step.
// atk and dead leave all four offsets at 0. Any other name trips the assert, and with asserts
// compiled out it paints with every field false and every offset 0.
Pose poseOf(std::string_view frame) {
  assert(frame == "w0" || frame == "w1" || frame == "atk" || frame == "dead");
  Pose p;
  p.atk = frame == "atk";
  p.dead = frame == "dead";
  p.l1 = frame == "w1" ? 1 : 0;
  p.l2 = frame == "w0" ? 1 : 0;
  p.s = frame == "w1" ? 1 : 0;
  p.t = frame == "w1" ? 1 : 0;
  return p;
}

} // namespace

// ---- monsters ---------------------------------------------------------------------------------

void drawImp(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#4a0a06", 4, 28, 24, 4);
    R(g, "#7a1a10", 7, 27, 17, 2);
    R(g, "#8a321a", 9, 25, 10, 3);
    R(g, "#e8dcc0", 21, 25, 1, 3);
    R(g, "#e8dcc0", 8, 27, 2, 1);
    R(g, "#ffd23a", 12, 26, 1, 1);
    return;
  }
  // Legs go first so the body covers their tops. A lifted leg is one pixel shorter and its foot
  // one row higher. In w1, for example, the left leg covers rows 24 to 30 with its foot on row 30,
  // while the right foot stays on row 31.
  R(g, "#4a2412", 11, 24, 3, 8 - p.l1);
  R(g, "#4a2412", 18, 24, 3, 8 - p.l2);
  R(g, "#2a140a", 10, 31 - p.l1, 4, 1);
  R(g, "#2a140a", 18, 31 - p.l2, 4, 1);
  R(g, "#8a321a", 10, 12, 12, 13);
  R(g, "#b8522a", 13, 15, 6, 8);
  R(g, "#8a321a", 13, 17, 6, 1);
  R(g, "#8a321a", 13, 20, 6, 1);
  R(g, "#6a2412", 10, 23, 12, 2);
  R(g, "#e8dcc0", 8, 10, 2, 2);
  R(g, "#e8dcc0", 22, 10, 2, 2);
  R(g, "#e8dcc0", 8, 9, 1, 1);
  R(g, "#e8dcc0", 23, 9, 1, 1);
  R(g, "#8a321a", 12, 4, 8, 8);
  R(g, "#6a2412", 12, 10, 8, 2);
  R(g, "#e8dcc0", 11, 1, 1, 4);
  R(g, "#e8dcc0", 12, 3, 1, 1);
  R(g, "#e8dcc0", 20, 1, 1, 4);
  R(g, "#e8dcc0", 19, 3, 1, 1);
  // Attacking turns the yellow eyes white.
  const char* eyes = p.atk ? "#ffffff" : "#ffd23a";
  R(g, eyes, 13, 7, 2, 1);
  R(g, eyes, 17, 7, 2, 1);
  R(g, "#2a0806", 14, 9, 4, 2);
  R(g, "#e8dcc0", 14, 9, 1, 1);
  R(g, "#e8dcc0", 17, 9, 1, 1);
  // The attack raises both arms over the shoulders and puts a fireball across the horns at the top
  // edge. Otherwise the arms hang with pale claws and swing opposite ways: in w1 the left arm sits
  // one row lower and the right one row higher than in w0.
  if (p.atk) {
    R(g, "#8a321a", 7, 3, 3, 10);
    R(g, "#8a321a", 22, 3, 3, 10);
    R(g, "#ff6a1a", 11, 0, 10, 4);
    R(g, "#ffd23a", 13, 1, 6, 2);
    R(g, "#fff", 15, 1, 2, 1);
  } else {
    R(g, "#8a321a", 7, 12 + p.s, 3, 9);
    R(g, "#8a321a", 22, 13 - p.s, 3, 9);
    R(g, "#e8dcc0", 7, 21 + p.s, 3, 1);
    R(g, "#e8dcc0", 22, 22 - p.s, 3, 1);
  }
}

void drawBrute(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#4a0a06", 2, 28, 28, 4);
    R(g, "#8a5058", 5, 25, 19, 4);
    R(g, "#a86a72", 8, 24, 10, 2);
    R(g, "#e8dcc0", 21, 25, 4, 2);
    R(g, "#5a5a60", 25, 27, 5, 3);
    return;
  }
  R(g, "#6a4448", 8, 23, 5, 9 - p.l1);
  R(g, "#6a4448", 19, 23, 5, 9 - p.l2);
  R(g, "#2a1a1a", 7, 31 - p.l1, 7, 1);
  R(g, "#2a1a1a", 18, 31 - p.l2, 7, 1);
  R(g, "#a86a72", 6, 10, 20, 14);
  R(g, "#c4868c", 8, 12, 7, 6);
  R(g, "#c4868c", 17, 12, 7, 6);
  R(g, "#8a5058", 11, 19, 10, 4);
  R(g, "#3a2a20", 6, 22, 20, 2);
  R(g, "#e0a93f", 15, 22, 2, 2);
  R(g, "#a86a72", 10, 3, 12, 9);
  R(g, "#7a4a50", 10, 5, 12, 2);
  R(g, "#ff2a1a", 12, 7, 2, 1);
  R(g, "#ff2a1a", 18, 7, 2, 1);
  // The mouth is 1 + o rows tall. Upper teeth sit on row 9 at columns 12, 14, 16 and 18, and lower
  // teeth on row 9 + o at columns 13 to 19, so in the attack the two rows sit three apart and the
  // fangs alternate across an open jaw.
  const int o = p.atk ? 3 : 1; // how far the jaw drops
  R(g, "#2a0806", 12, 9, 8, 1 + o);
  for (int i = 0; i <= 3; ++i) {
    R(g, "#e8dcc0", 12 + 2 * i, 9, 1, 1);
    R(g, "#e8dcc0", 13 + 2 * i, 9 + o, 1, 1);
  }
  // The attack lifts both grey fists to the top corners; otherwise they hang at the ends of the
  // swinging arms.
  if (p.atk) {
    R(g, "#a86a72", 2, 5, 4, 10);
    R(g, "#a86a72", 26, 5, 4, 10);
    R(g, "#5a5a60", 1, 1, 6, 5);
    R(g, "#5a5a60", 25, 1, 6, 5);
    R(g, "#8a8a90", 1, 1, 6, 1);
    R(g, "#8a8a90", 25, 1, 6, 1);
  } else {
    R(g, "#a86a72", 2, 10 + p.s, 4, 11);
    R(g, "#a86a72", 26, 11 - p.s, 4, 11);
    R(g, "#5a5a60", 1, 20 + p.s, 6, 4);
    R(g, "#5a5a60", 25, 21 - p.s, 6, 4);
  }
}

void drawEye(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#2a1438", 4, 27, 24, 5);
    R(g, "#6a3a8a", 7, 25, 18, 4);
    R(g, "#e8dcc0", 12, 24, 7, 3);
    R(g, "#9bd14a", 14, 25, 3, 2);
    return;
  }
  // Five tentacles sit at x 7, 11, 15, 19 and 23. Each is an upper piece and a lower piece shifted
  // one pixel in opposite directions. Neighbours kink opposite ways, and p.t reverses all five, so
  // w0 and w1 alternate.
  for (int i = 0; i <= 4; ++i) {
    const int x = 7 + 4 * i;
    const int o = (i + p.t) % 2; // the kink flips with every step
    R(g, "#4a2a5a", x + o, 21, 2, 6);
    R(g, "#3a1a4a", x + 1 - o, 26, 2, 4);
  }
  // The body is three discs, the dark rim first and a highlight up and to the left last. The
  // white, iris and pupil come after the spikes so nothing covers them.
  circ(g, "#4a2a5a", 16, 13, 11.5);
  circ(g, "#6a3a8a", 16, 12.5, 10.5);
  circ(g, "#8a5aaa", 12, 8, 4);
  R(g, "#e8dcc0", 10, 1, 1, 3);
  R(g, "#e8dcc0", 16, 0, 1, 3);
  R(g, "#e8dcc0", 22, 1, 1, 3);
  circ(g, "#e8dcc0", 16, 13, 6);
  circ(g, p.atk ? "#ffd23a" : "#9bd14a", 16, 13, 3.6);
  // Attacking turns the green iris yellow and the round pupil into a vertical slit.
  if (p.atk)
    R(g, "#140c09", 15, 10, 2, 6);
  else
    circ(g, "#140c09", 16, 13, 1.6);
  R(g, "#fff", 17, 11, 1, 1);
  R(g, "#4a2a5a", 10, 6, 12, 1);
}

void drawZombie(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#4a0a06", 4, 28, 24, 4);
    R(g, "#4a5a2a", 7, 26, 16, 3);
    R(g, "#8a9a7a", 22, 26, 4, 3);
    R(g, "#2a2a2e", 4, 25, 9, 2);
    R(g, "#3a4a24", 23, 25, 4, 2);
    return;
  }
  // These legs are ten rows tall from row 22, longer than the imp's; a lifted leg again loses one
  // row.
  R(g, "#3a3a2a", 11, 22, 4, 10 - p.l1);
  R(g, "#3a3a2a", 17, 22, 4, 10 - p.l2);
  R(g, "#1a1410", 10, 31 - p.l1, 5, 1);
  R(g, "#1a1410", 17, 31 - p.l2, 5, 1);
  R(g, "#4a5a2a", 10, 11, 12, 12);
  R(g, "#5a6a34", 11, 12, 4, 5);
  R(g, "#2a2014", 10, 20, 12, 2);
  R(g, "#e0a93f", 15, 20, 2, 2);
  R(g, "#6a1a10", 17, 14, 3, 3);
  R(g, "#8a9a7a", 12, 4, 8, 7);
  R(g, "#6a7a5a", 12, 9, 8, 2);
  R(g, "#3a4a24", 11, 2, 10, 3);
  R(g, "#4a5a2e", 11, 2, 10, 1);
  R(g, "#ff2a1a", 13, 7, 2, 1);
  R(g, "#ff2a1a", 17, 7, 2, 1);
  R(g, "#3a1a10", 14, 9, 4, 1);
  if (p.atk) {
    // aiming straight at the viewer: the rifle is seen end-on and its flash hides the face
    R(g, "#4a5a2a", 8, 12, 3, 6);
    R(g, "#4a5a2a", 21, 12, 3, 6);
    R(g, "#8a9a7a", 11, 15, 3, 2);
    R(g, "#8a9a7a", 18, 15, 3, 2);
    R(g, "#2a2a2e", 13, 12, 6, 5);
    R(g, "#141418", 15, 10, 2, 3);
    R(g, "#ffd23a", 13, 7, 6, 4);
    R(g, "#fff", 15, 8, 2, 2);
  } else {
    // Otherwise the rifle lies across the body on rows 17 and 18, with its brown stock on the left
    // and two hands drawn over it.
    R(g, "#4a5a2a", 8, 12 + p.s, 3, 7);
    R(g, "#4a5a2a", 21, 12 - p.s, 3, 7);
    R(g, "#2a2a2e", 5, 17, 22, 2);
    R(g, "#5a3414", 5, 17, 6, 3);
    R(g, "#8a9a7a", 9, 17, 2, 2);
    R(g, "#8a9a7a", 21, 17, 2, 2);
  }
}

void drawLost(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#dccb9f", 10, 27, 6, 4);
    R(g, "#dccb9f", 17, 28, 5, 3);
    R(g, "#9a8662", 12, 30, 4, 2);
    R(g, "#1a0806", 12, 28, 2, 1);
    return;
  }
  // Eight flame tongues, each two columns wide, alternate yellow and orange. At t = 0 tongue 0 is
  // 5 tall and tongue 1 is 10; at t = 1 tongue 0 takes the 10, so every height moves one tongue
  // left while the whole row shifts one pixel right.
  for (int i = 0; i <= 7; ++i) {
    // 37 is prime to 8, so the heights are 5..12 once each; 13 = 37 (mod 8) passes them one tongue on
    const int h = 5 + (37 * i + 13 * p.t) % 8;
    R(g, i % 2 == 0 ? "#ffd23a" : "#ff7a1a", 7 + 2 * i + p.t, 14 - h + i % 3, 2, h);
  }
  // The orange bar on rows 10 to 13 and the skull drawn after it cover the lower ends of the
  // flames.
  R(g, "#ff4a10", 6, 10, 20, 4);
  circ(g, "#dccb9f", 16, 16, 7);
  R(g, "#dccb9f", 12, 20, 8, 5);
  R(g, "#9a8662", 20, 12, 2, 9);
  R(g, "#f2e6c4", 11, 11, 3, 2);
  R(g, "#1a0806", 12, 14, 3, 3);
  R(g, "#1a0806", 17, 14, 3, 3);
  const char* eyes = p.atk ? "#ffffff" : "#ff3a10";
  R(g, eyes, 13, 15, 1, 1);
  R(g, eyes, 18, 15, 1, 1);
  R(g, "#1a0806", 15, 18, 2, 2);
  // The attack opens a black jaw with three teeth along its top; otherwise the mouth is a thin
  // closed line.
  if (p.atk) {
    R(g, "#1a0806", 12, 22, 8, 4);
    R(g, "#dccb9f", 13, 22, 1, 1);
    R(g, "#dccb9f", 15, 22, 1, 1);
    R(g, "#dccb9f", 17, 22, 1, 1);
  } else {
    R(g, "#1a0806", 13, 22, 6, 1);
    R(g, "#1a0806", 14, 23, 1, 1);
    R(g, "#1a0806", 17, 23, 1, 1);
  }
}

void drawKnight(Canvas& g, std::string_view frame) {
  const Pose p = poseOf(frame);
  if (p.dead) {
    R(g, "#1a3a0a", 3, 28, 26, 4);
    R(g, "#c8a878", 6, 25, 20, 4);
    R(g, "#e8dcc0", 7, 24, 2, 2);
    R(g, "#e8dcc0", 11, 24, 2, 2);
    R(g, "#7a5a3a", 21, 26, 6, 3);
    return;
  }
  R(g, "#7a5a3a", 9, 22, 5, 9 - p.l1);
  R(g, "#7a5a3a", 18, 22, 5, 9 - p.l2);
  R(g, "#1a1410", 9, 31 - p.l1, 5, 1);
  R(g, "#1a1410", 18, 31 - p.l2, 5, 1);
  R(g, "#c8a878", 8, 10, 16, 13);
  R(g, "#e0c894", 10, 12, 5, 6);
  R(g, "#e0c894", 17, 12, 5, 6);
  R(g, "#a88858", 12, 19, 8, 3);
  R(g, "#8a6a40", 8, 21, 16, 2);
  R(g, "#c8a878", 11, 3, 10, 8);
  R(g, "#a88858", 11, 8, 10, 3);
  R(g, "#e8dcc0", 8, 0, 2, 4);
  R(g, "#e8dcc0", 10, 3, 2, 1);
  R(g, "#e8dcc0", 22, 0, 2, 4);
  R(g, "#e8dcc0", 20, 3, 2, 1);
  // Attacking turns the green eyes white.
  const char* eyes = p.atk ? "#ffffff" : "#3aff4a";
  R(g, eyes, 13, 6, 2, 1);
  R(g, eyes, 17, 6, 2, 1);
  R(g, "#2a0806", 13, 8, 6, 2);
  R(g, "#e8dcc0", 14, 8, 1, 1);
  R(g, "#e8dcc0", 17, 8, 1, 1);
  if (p.atk) {
    R(g, "#c8a878", 4, 1, 4, 11);
    R(g, "#c8a878", 24, 1, 4, 11);
    // the ball sits on the top edge, so only its lower half shows
    circ(g, "#3adf2a", 16, 1, 4);
    circ(g, "#e8ffd0", 16, 1, 2);
  } else {
    // Each hanging arm ends in two claws, which move with the arm's swing.
    R(g, "#c8a878", 4, 10 + p.s, 4, 11);
    R(g, "#c8a878", 24, 11 - p.s, 4, 11);
    R(g, "#e8dcc0", 4, 21 + p.s, 1, 2);
    R(g, "#e8dcc0", 7, 21 + p.s, 1, 2);
    R(g, "#e8dcc0", 24, 22 - p.s, 1, 2);
    R(g, "#e8dcc0", 27, 22 - p.s, 1, 2);
  }
}

// ---- effects ----------------------------------------------------------------------------------

namespace {

// One glow: the key it answers to and the three colour stops handed to glowTex.
struct Glow {
  std::string_view key;
  const char *inner, *mid, *outer;
};

// The outer stop is transparent but keeps its hue, which tints the fading rim.
// clang-format off
constexpr Glow GLOWS[] = {
    {"fire",   "#fff6c0", "#ff7a1a", "rgba(255,60,0,0)"},
    {"plasma", "#f0ffd0", "#9bd14a", "rgba(60,120,20,0)"},
    {"rocket", "#ffffff", "#ffd23a", "rgba(255,120,0,0)"},
    {"boom",   "#fffbe0", "#ff8a1a", "rgba(120,20,0,0)"},
    {"bullet", "#ffffff", "#ffe070", "rgba(255,160,0,0)"},
    {"green",  "#f0ffd0", "#3adf2a", "rgba(0,100,0,0)"},
    {"pbolt",  "#eef6ff", "#5a9aff", "rgba(20,60,200,0)"},
    {"bfg",    "#f4ffe8", "#6aff3a", "rgba(20,140,0,0)"},
};
// clang-format on
static_assert(std::size(GLOWS) == 8);

} // namespace

// The glow keys are checked first, one by one. Any other key must be one of the three drawn by
// hand. An unknown key trips the assert and, with asserts compiled out, paints nothing.
void paintEffect(Canvas& g, std::string_view key) {
  for (const Glow& glow : GLOWS) {
    if (glow.key == key) return glowTex(g, glow.inner, glow.mid, glow.outer);
  }
  if (key == "puff") {
    circ(g, "rgba(160,150,140,.9)", 16, 16, 5);
    circ(g, "rgba(210,200,190,.9)", 15, 15, 3);
  } else if (key == "smoke") {
    circ(g, "rgba(120,110,100,.6)", 16, 16, 9);
  } else if (key == "blood") {
    circ(g, "#8a0f0a", 16, 16, 6);
    circ(g, "#c01a12", 14, 14, 3);
    R(g, "#8a0f0a", 6, 20, 3, 3);
    R(g, "#8a0f0a", 23, 9, 2, 2);
  } else {
    assert(!"no effect texture of that name");
  }
}

// ---- pickups ----------------------------------------------------------------------------------

void paintPickup(Canvas& g, char letter) {
  // Letters are case-sensitive: 'h' is the health kit and 'H' the soul sphere. Each icon is
  // painted back to front, so shadows and bodies come before highlights.
  switch (letter) {
  case 'h': // health kit
    R(g, "#2a1a14", 7, 13, 18, 15);
    R(g, "#e8dcc0", 8, 12, 16, 14);
    R(g, "#b8ac94", 8, 24, 16, 2);
    R(g, "#b3261e", 14, 14, 4, 10);
    R(g, "#b3261e", 11, 17, 10, 4);
    break;
  case 'm': // ammunition box
    // The five cartridges are painted before the box, so its lid on row 18 covers their lower
    // ends.
    for (int i = 0; i <= 4; ++i) {
      R(g, "#e0a93f", 9 + 3 * i, 12, 2, 7);
      R(g, "#8a5a1a", 9 + 3 * i, 11, 2, 1);
    }
    R(g, "#5a4a2a", 7, 18, 18, 10);
    R(g, "#8a7040", 7, 18, 18, 2);
    R(g, "#3a2e1a", 7, 26, 18, 2);
    R(g, "#b3261e", 13, 21, 6, 3);
    break;
  case 's': // shotgun
    R(g, "#3a3a40", 2, 13, 20, 2);
    R(g, "#3a3a40", 2, 15, 20, 2);
    R(g, "#6b6b72", 2, 13, 20, 1);
    R(g, "#7a4a22", 12, 17, 7, 3);
    R(g, "#7a4a22", 20, 14, 10, 5);
    R(g, "#5a3414", 24, 18, 6, 3);
    break;
  case 'g': // chain gun
    R(g, "#3a3a40", 2, 12, 16, 8);
    R(g, "#6b6b72", 2, 12, 16, 1);
    R(g, "#1a1a1e", 2, 14, 16, 1);
    R(g, "#1a1a1e", 2, 17, 16, 1);
    R(g, "#4a4a50", 18, 10, 10, 12);
    R(g, "#e0a93f", 20, 22, 2, 5);
    R(g, "#e0a93f", 23, 22, 2, 4);
    break;
  case 'd': // super shotgun
    R(g, "#26262c", 1, 12, 20, 3);
    R(g, "#26262c", 1, 15, 20, 3);
    R(g, "#5a5a64", 1, 12, 20, 1);
    R(g, "#5a5a64", 1, 15, 20, 1);
    R(g, "#5a3414", 12, 18, 6, 3);
    R(g, "#5a3414", 20, 13, 10, 6);
    R(g, "#3a2008", 25, 18, 5, 3);
    R(g, "#e0a93f", 20, 13, 1, 6);
    break;
  case 'p': // plasma rifle
    R(g, "#3a4458", 3, 12, 22, 7);
    R(g, "#6a7a9a", 3, 12, 22, 1);
    R(g, "#9bd14a", 8, 14, 9, 2);
    R(g, "#d8ffb0", 9, 14, 3, 1);
    R(g, "#20242e", 25, 13, 5, 5);
    R(g, "#2a2e3a", 10, 19, 4, 6);
    R(g, "#2a2e3a", 18, 19, 3, 4);
    break;
  case 'f': // infernal cannon
    R(g, "#2a3a2e", 1, 9, 28, 14);
    R(g, "#4e6454", 1, 9, 28, 2);
    R(g, "#1a2218", 1, 20, 28, 3);
    // The glowing core is two discs laid over the body and its dark stripes.
    circ(g, "#6aff3a", 9, 15, 4);
    circ(g, "#e8ffd0", 9, 15, 2);
    R(g, "#141814", 26, 11, 4, 10);
    R(g, "#9bff5a", 16, 13, 6, 1);
    R(g, "#9bff5a", 16, 17, 6, 1);
    R(g, "#2a2e2a", 12, 23, 5, 5);
    break;
  case 'n': // energy cells
    R(g, "#2a3a1a", 9, 12, 14, 15);
    R(g, "#5a7a2a", 9, 12, 14, 1);
    R(g, "#9bd14a", 11, 14, 10, 3);
    R(g, "#9bd14a", 11, 19, 10, 3);
    R(g, "#d8ffb0", 11, 14, 3, 1);
    R(g, "#e8dcc0", 14, 10, 4, 2);
    R(g, "#1a2410", 9, 25, 14, 2);
    break;
  case 'H': // soul sphere
    circ(g, "#1a2a7a", 16, 17, 9);
    circ(g, "#3a6aff", 16, 17, 7.5);
    circ(g, "#7aa4ff", 14, 15, 4);
    circ(g, "#e0ecff", 12, 13, 1.6);
    R(g, "#e0ecff", 15, 16, 2, 6);
    R(g, "#e0ecff", 13, 18, 6, 2);
    break;
  case 'r': // rocket launcher
    R(g, "#4a5a2a", 1, 11, 28, 9);
    R(g, "#6a7a3a", 1, 11, 28, 2);
    R(g, "#2a3a1a", 6, 11, 2, 9);
    R(g, "#2a3a1a", 21, 11, 2, 9);
    R(g, "#140c09", 1, 12, 2, 7);
    R(g, "#3a3a40", 14, 20, 4, 6);
    R(g, "#3a3a40", 22, 6, 5, 5);
    break;
  default: assert(!"no pickup icon for that letter");
  }
}

// ---- menu cursor ------------------------------------------------------------------------------

void drawSkull(Canvas& g, int frame) {
  assert(frame == 0 || frame == 1);
  // Clearing first means nothing already on the surface shows through where this frame paints no
  // rectangle.
  g.clearRect(0, 0, data::kSkullPixels, data::kSkullPixels);
  // Rectangles are painted colour by colour, in the order skullColours gives them, so later
  // colours cover earlier ones.
  for (const data::SkullColour& c : data::skullColours(frame)) {
    // Eight bytes hold '#', six hex digits and the terminator, enough for any rgb up to 0xffffff.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", unsigned(c.rgb));
    for (const data::SkullRect& r : c.rects) R(g, colour, r.x, r.y, r.w, r.h);
  }
}

} // namespace gfx
