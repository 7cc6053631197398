/*
 * Tests the software painters pixel by pixel: monster frames, glow and splash effects, pickup
 * icons and the menu skull are each painted onto a new canvas and read back as packed 0xRRGGBBAA
 * words. Exact-colour checks use spots where the last shape drawn covers the whole pixel, and
 * palette checks gather every fully opaque colour. Shape checks cover clear corners, flame
 * heights, corpse bounds and the pain veil, while effect gradients are checked against radial
 * formulas with tolerances because their pixels blend. Each helper paints a fresh canvas per call,
 * so no check depends on another's picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/sprites.h"

namespace {

// Pairs a monster painter with the name used in failure messages; LOOKS holds the six painters the
// frame tests walk through.
struct Look {
  const char* name;
  gfx::MonsterPainter draw;
};
const Look LOOKS[] = {{"imp", gfx::drawImp},       {"brute", gfx::drawBrute}, {"eye", gfx::drawEye},
                      {"zombie", gfx::drawZombie}, {"lost", gfx::drawLost},   {"knight", gfx::drawKnight}};
// The four frame keys each painter is given in these tests.
const char* const FRAMES[] = {"w0", "w1", "atk", "dead"};
// Keys for paintEffect; the determinism test paints each of these eleven twice.
const char* const EFFECTS[] = {"fire",   "plasma", "rocket", "boom", "puff", "smoke",
                               "bullet", "green",  "pbolt",  "bfg",  "blood"};
// Ten pickup letters, used for the determinism and clear-corner checks.
const char PICKUPS[] = {'h', 'm', 's', 'g', 'd', 'p', 'f', 'n', 'H', 'r'};

// Paints frame f of one monster on a new 32×32 canvas; effect and pickup do the same with their
// painters.
gfx::Canvas frame(gfx::MonsterPainter draw, std::string_view f) {
  gfx::Canvas g(32, 32);
  draw(g, f);
  return g;
}
gfx::Canvas effect(std::string_view key) {
  gfx::Canvas g(32, 32);
  gfx::paintEffect(g, key);
  return g;
}
gfx::Canvas pickup(char letter) {
  gfx::Canvas g(32, 32);
  gfx::paintPickup(g, letter);
  return g;
}

// Eight lowercase hex digits, so comparisons print readable words; the 12-byte buffer holds the 8
// digits and terminator.
std::string hex(uint32_t v) {
  char s[12];
  std::snprintf(s, sizeof s, "%08x", v);
  return s;
}

// Byte i counted from the top of a 0xRRGGBBAA word: 0 red, 1 green, 2 blue, 3 alpha.
int channel(uint32_t rgba, int i) { return (rgba >> (24 - 8 * i)) & 255; }

// Pixels whose last covering shape is a whole-pixel rectangle or a disc covering the whole
// pixel, so their colour is exact; 0 is the transparent background.
struct Spot {
  // want is the full 0xRRGGBBAA word expected at (x, y) in the given frame; 0 means nothing
  // painted there.
  gfx::MonsterPainter draw;
  const char* frame;
  int x, y;
  uint32_t want;
};

// clang-format off
const Spot MONSTER_SPOTS[] = {
    // imp: eyes, the lifted foot, the arms swinging against the legs, fireball, corpse
    {gfx::drawImp, "w0",   13,  7, 0xffd23aff}, {gfx::drawImp, "w0",  18,  7, 0xffd23aff},
    {gfx::drawImp, "atk",  13,  7, 0xffffffff}, {gfx::drawImp, "atk", 18,  7, 0xffffffff},
    {gfx::drawImp, "w0",   10, 31, 0x2a140aff}, {gfx::drawImp, "w0",  18, 31, 0},
    {gfx::drawImp, "w0",   21, 30, 0x2a140aff}, {gfx::drawImp, "w0",  11, 30, 0x4a2412ff},
    {gfx::drawImp, "w1",   10, 31, 0},          {gfx::drawImp, "w1",  10, 30, 0x2a140aff},
    {gfx::drawImp, "w1",   21, 31, 0x2a140aff}, {gfx::drawImp, "atk", 10, 31, 0x2a140aff},
    {gfx::drawImp, "atk",  21, 31, 0x2a140aff}, {gfx::drawImp, "atk", 19, 30, 0x4a2412ff},
    {gfx::drawImp, "w0",    7, 21, 0xe8dcc0ff}, {gfx::drawImp, "w0",  22, 22, 0xe8dcc0ff},
    {gfx::drawImp, "w1",    7, 21, 0x8a321aff}, {gfx::drawImp, "w1",   7, 22, 0xe8dcc0ff},
    {gfx::drawImp, "w1",   22, 21, 0xe8dcc0ff}, {gfx::drawImp, "w1",  22, 22, 0},
    {gfx::drawImp, "w0",   14,  9, 0xe8dcc0ff}, {gfx::drawImp, "w0",  15, 10, 0x2a0806ff},
    {gfx::drawImp, "w0",   12, 10, 0x6a2412ff}, {gfx::drawImp, "w0",  13, 17, 0x8a321aff},
    {gfx::drawImp, "w0",   13, 16, 0xb8522aff}, {gfx::drawImp, "w0",  10, 24, 0x6a2412ff},
    {gfx::drawImp, "w0",   11,  1, 0xe8dcc0ff}, {gfx::drawImp, "w0",  19,  3, 0xe8dcc0ff},
    {gfx::drawImp, "w0",   13,  3, 0},          {gfx::drawImp, "w0",   8,  9, 0xe8dcc0ff},
    {gfx::drawImp, "atk",  11,  0, 0xff6a1aff}, {gfx::drawImp, "atk", 20,  3, 0xff6a1aff},
    {gfx::drawImp, "atk",  13,  1, 0xffd23aff}, {gfx::drawImp, "atk", 16,  1, 0xffffffff},
    {gfx::drawImp, "atk",   7,  3, 0x8a321aff}, {gfx::drawImp, "atk",  7, 13, 0},
    {gfx::drawImp, "dead",  4, 31, 0x4a0a06ff}, {gfx::drawImp, "dead", 7, 27, 0x7a1a10ff},
    {gfx::drawImp, "dead", 12, 26, 0xffd23aff}, {gfx::drawImp, "dead", 21, 27, 0xe8dcc0ff},
    {gfx::drawImp, "dead",  8, 27, 0xe8dcc0ff}, {gfx::drawImp, "dead", 9, 25, 0x8a321aff},
    // brute: the jaw drops further in atk, fists up or swinging
    {gfx::drawBrute, "w0",    7, 31, 0x2a1a1aff}, {gfx::drawBrute, "w0",  18, 31, 0},
    {gfx::drawBrute, "w0",   24, 30, 0x2a1a1aff}, {gfx::drawBrute, "w0",  19, 24, 0x6a4448ff},
    {gfx::drawBrute, "w1",    7, 31, 0},          {gfx::drawBrute, "w1",  24, 31, 0x2a1a1aff},
    {gfx::drawBrute, "w0",   12,  9, 0xe8dcc0ff}, {gfx::drawBrute, "w0",  13,  9, 0x2a0806ff},
    {gfx::drawBrute, "w0",   13, 10, 0xe8dcc0ff}, {gfx::drawBrute, "w0",  12, 10, 0x2a0806ff},
    {gfx::drawBrute, "w0",   19, 11, 0xa86a72ff}, {gfx::drawBrute, "atk", 13, 10, 0x2a0806ff},
    {gfx::drawBrute, "atk",  13, 12, 0xe8dcc0ff}, {gfx::drawBrute, "atk", 12, 12, 0x2a0806ff},
    {gfx::drawBrute, "w0",   12,  7, 0xff2a1aff}, {gfx::drawBrute, "w0",  19,  7, 0xff2a1aff},
    {gfx::drawBrute, "w0",   10,  5, 0x7a4a50ff}, {gfx::drawBrute, "w0",  16, 23, 0xe0a93fff},
    {gfx::drawBrute, "w0",    7, 22, 0x3a2a20ff}, {gfx::drawBrute, "w0",  11, 19, 0x8a5058ff},
    {gfx::drawBrute, "w0",   23, 17, 0xc4868cff}, {gfx::drawBrute, "w0",   1, 20, 0x5a5a60ff},
    {gfx::drawBrute, "w0",   30, 24, 0x5a5a60ff}, {gfx::drawBrute, "w0",  30, 20, 0},
    {gfx::drawBrute, "w1",    1, 24, 0x5a5a60ff}, {gfx::drawBrute, "w1",   1, 20, 0},
    {gfx::drawBrute, "w1",   30, 20, 0x5a5a60ff}, {gfx::drawBrute, "atk",  1,  1, 0x8a8a90ff},
    {gfx::drawBrute, "atk",   1,  2, 0x5a5a60ff}, {gfx::drawBrute, "atk", 30,  5, 0x5a5a60ff},
    {gfx::drawBrute, "atk",   2,  6, 0xa86a72ff}, {gfx::drawBrute, "atk",  2, 15, 0},
    {gfx::drawBrute, "dead",  2, 31, 0x4a0a06ff}, {gfx::drawBrute, "dead", 5, 28, 0x8a5058ff},
    {gfx::drawBrute, "dead",  8, 24, 0xa86a72ff}, {gfx::drawBrute, "dead", 21, 25, 0xe8dcc0ff},
    {gfx::drawBrute, "dead", 29, 29, 0x5a5a60ff},
    // eye: tentacle kinks flip with the step; iris and pupil change in atk
    {gfx::drawEye, "w0",   7, 25, 0x4a2a5aff}, {gfx::drawEye, "w0",   9, 25, 0},
    {gfx::drawEye, "w0",   8, 29, 0x3a1a4aff}, {gfx::drawEye, "w0",   7, 29, 0},
    {gfx::drawEye, "w0",   8, 26, 0x3a1a4aff}, {gfx::drawEye, "w0",  25, 29, 0x3a1a4aff},
    {gfx::drawEye, "w1",   8, 25, 0x4a2a5aff}, {gfx::drawEye, "w1",   7, 25, 0},
    {gfx::drawEye, "w1",   7, 29, 0x3a1a4aff}, {gfx::drawEye, "w1",   9, 29, 0},
    {gfx::drawEye, "w1",  23, 29, 0x3a1a4aff}, {gfx::drawEye, "w1",  25, 29, 0},
    {gfx::drawEye, "w0",  10,  1, 0xe8dcc0ff}, {gfx::drawEye, "w0",  16,  0, 0xe8dcc0ff},
    {gfx::drawEye, "w0",  22,  3, 0xe8dcc0ff}, {gfx::drawEye, "w0",  15,  0, 0},
    {gfx::drawEye, "w0",  10,  6, 0x4a2a5aff}, {gfx::drawEye, "w0",  21,  6, 0x4a2a5aff},
    {gfx::drawEye, "w0",  11,  7, 0x8a5aaaff}, {gfx::drawEye, "w0",  16,  8, 0xe8dcc0ff},
    {gfx::drawEye, "w0",  18, 13, 0x9bd14aff}, {gfx::drawEye, "w0",  15, 10, 0x9bd14aff},
    {gfx::drawEye, "w0",  16, 15, 0x9bd14aff}, {gfx::drawEye, "w0",  15, 12, 0x140c09ff},
    {gfx::drawEye, "w0",  17, 11, 0xffffffff}, {gfx::drawEye, "atk", 18, 13, 0xffd23aff},
    {gfx::drawEye, "atk", 15, 10, 0x140c09ff}, {gfx::drawEye, "atk", 16, 15, 0x140c09ff},
    {gfx::drawEye, "atk", 17, 11, 0xffffffff},
    {gfx::drawEye, "dead",  4, 31, 0x2a1438ff}, {gfx::drawEye, "dead",  7, 28, 0x6a3a8aff},
    {gfx::drawEye, "dead", 12, 24, 0xe8dcc0ff}, {gfx::drawEye, "dead", 16, 26, 0x9bd14aff},
    // zombie: rifle across the body, or end-on with its flash over the face
    {gfx::drawZombie, "w0",  10, 31, 0x1a1410ff}, {gfx::drawZombie, "w0",  17, 31, 0},
    {gfx::drawZombie, "w0",  21, 30, 0x1a1410ff}, {gfx::drawZombie, "w0",  11, 23, 0x3a3a2aff},
    {gfx::drawZombie, "w1",  10, 31, 0},          {gfx::drawZombie, "w1",  21, 31, 0x1a1410ff},
    {gfx::drawZombie, "w0",  11,  2, 0x4a5a2eff}, {gfx::drawZombie, "w0",  20,  4, 0x3a4a24ff},
    {gfx::drawZombie, "w0",  12,  5, 0x8a9a7aff}, {gfx::drawZombie, "w0",  19, 10, 0x6a7a5aff},
    {gfx::drawZombie, "w0",  14,  7, 0xff2a1aff}, {gfx::drawZombie, "w0",  18,  7, 0xff2a1aff},
    {gfx::drawZombie, "w0",  17,  9, 0x3a1a10ff}, {gfx::drawZombie, "w0",  19, 16, 0x6a1a10ff},
    {gfx::drawZombie, "w0",  11, 12, 0x5a6a34ff}, {gfx::drawZombie, "w0",  16, 21, 0xe0a93fff},
    {gfx::drawZombie, "w0",  10, 20, 0x2a2014ff}, {gfx::drawZombie, "w0",   5, 17, 0x5a3414ff},
    {gfx::drawZombie, "w0",  10, 19, 0x5a3414ff}, {gfx::drawZombie, "w0",  11, 17, 0x2a2a2eff},
    {gfx::drawZombie, "w0",  26, 18, 0x2a2a2eff}, {gfx::drawZombie, "w0",   9, 18, 0x8a9a7aff},
    {gfx::drawZombie, "w0",  22, 17, 0x8a9a7aff}, {gfx::drawZombie, "w0",   8, 12, 0x4a5a2aff},
    {gfx::drawZombie, "w0",  23, 11, 0},          {gfx::drawZombie, "w1",   8, 12, 0},
    {gfx::drawZombie, "w1",  23, 11, 0x4a5a2aff}, {gfx::drawZombie, "atk", 13,  7, 0xffd23aff},
    {gfx::drawZombie, "atk", 18, 10, 0xffd23aff}, {gfx::drawZombie, "atk", 16,  9, 0xffffffff},
    {gfx::drawZombie, "atk", 15, 11, 0x141418ff}, {gfx::drawZombie, "atk", 13, 12, 0x2a2a2eff},
    {gfx::drawZombie, "atk", 18, 16, 0x2a2a2eff}, {gfx::drawZombie, "atk", 11, 15, 0x8a9a7aff},
    {gfx::drawZombie, "atk", 20, 16, 0x8a9a7aff}, {gfx::drawZombie, "atk",  8, 12, 0x4a5a2aff},
    {gfx::drawZombie, "atk",  8, 18, 0},          {gfx::drawZombie, "atk",  5, 17, 0},
    {gfx::drawZombie, "dead",  4, 31, 0x4a0a06ff}, {gfx::drawZombie, "dead",  7, 28, 0x4a5a2aff},
    {gfx::drawZombie, "dead", 25, 28, 0x8a9a7aff}, {gfx::drawZombie, "dead",  4, 25, 0x2a2a2eff},
    {gfx::drawZombie, "dead", 26, 25, 0x3a4a24ff},
    // flaming skull (the flames have their own test)
    {gfx::drawLost, "w0",  13, 15, 0xff3a10ff}, {gfx::drawLost, "w0",  18, 15, 0xff3a10ff},
    {gfx::drawLost, "atk", 13, 15, 0xffffffff}, {gfx::drawLost, "atk", 18, 15, 0xffffffff},
    {gfx::drawLost, "w0",  12, 14, 0x1a0806ff}, {gfx::drawLost, "w0",  19, 16, 0x1a0806ff},
    {gfx::drawLost, "w0",  16, 19, 0x1a0806ff}, {gfx::drawLost, "w0",  21, 20, 0x9a8662ff},
    {gfx::drawLost, "w0",  13, 12, 0xf2e6c4ff}, {gfx::drawLost, "w0",  12, 24, 0xdccb9fff},
    {gfx::drawLost, "w0",   6, 10, 0xff4a10ff}, {gfx::drawLost, "w0",  25, 13, 0xff4a10ff},
    {gfx::drawLost, "w0",  13, 22, 0x1a0806ff}, {gfx::drawLost, "w0",  18, 22, 0x1a0806ff},
    {gfx::drawLost, "w0",  14, 23, 0x1a0806ff}, {gfx::drawLost, "w0",  15, 23, 0xdccb9fff},
    {gfx::drawLost, "w0",  12, 25, 0},          {gfx::drawLost, "atk", 13, 22, 0xdccb9fff},
    {gfx::drawLost, "atk", 14, 22, 0x1a0806ff}, {gfx::drawLost, "atk", 17, 22, 0xdccb9fff},
    {gfx::drawLost, "atk", 15, 23, 0x1a0806ff}, {gfx::drawLost, "atk", 12, 25, 0x1a0806ff},
    {gfx::drawLost, "dead", 10, 27, 0xdccb9fff}, {gfx::drawLost, "dead", 21, 30, 0xdccb9fff},
    {gfx::drawLost, "dead", 12, 31, 0x9a8662ff}, {gfx::drawLost, "dead", 13, 28, 0x1a0806ff},
    {gfx::drawLost, "dead", 16, 28, 0},
    // knight: green eyes, claws, and in atk the ball cut by the top edge
    {gfx::drawKnight, "w0",   9, 31, 0x1a1410ff}, {gfx::drawKnight, "w0",  18, 31, 0},
    {gfx::drawKnight, "w0",  22, 30, 0x1a1410ff}, {gfx::drawKnight, "w1",   9, 31, 0},
    {gfx::drawKnight, "w1",  22, 31, 0x1a1410ff}, {gfx::drawKnight, "w0",  13,  6, 0x3aff4aff},
    {gfx::drawKnight, "w0",  18,  6, 0x3aff4aff}, {gfx::drawKnight, "atk", 13,  6, 0xffffffff},
    {gfx::drawKnight, "atk", 18,  6, 0xffffffff}, {gfx::drawKnight, "w0",   8,  0, 0xe8dcc0ff},
    {gfx::drawKnight, "w0",  23,  3, 0xe8dcc0ff}, {gfx::drawKnight, "w0",  11,  3, 0xe8dcc0ff},
    {gfx::drawKnight, "w0",  20,  3, 0xe8dcc0ff}, {gfx::drawKnight, "w0",  12,  3, 0xc8a878ff},
    {gfx::drawKnight, "w0",  13,  8, 0x2a0806ff}, {gfx::drawKnight, "w0",  17,  8, 0xe8dcc0ff},
    {gfx::drawKnight, "w0",  18,  9, 0x2a0806ff}, {gfx::drawKnight, "w0",  11, 10, 0xa88858ff},
    {gfx::drawKnight, "w0",  23, 22, 0x8a6a40ff}, {gfx::drawKnight, "w0",  19, 20, 0xa88858ff},
    {gfx::drawKnight, "w0",  10, 12, 0xe0c894ff}, {gfx::drawKnight, "w0",  21, 17, 0xe0c894ff},
    {gfx::drawKnight, "w0",   4, 21, 0xe8dcc0ff}, {gfx::drawKnight, "w0",   5, 21, 0},
    {gfx::drawKnight, "w0",  27, 23, 0xe8dcc0ff}, {gfx::drawKnight, "w1",   4, 21, 0xc8a878ff},
    {gfx::drawKnight, "w1",   7, 23, 0xe8dcc0ff}, {gfx::drawKnight, "w1",  24, 21, 0xe8dcc0ff},
    {gfx::drawKnight, "w1",  27, 23, 0},          {gfx::drawKnight, "w0",  16,  0, 0},
    {gfx::drawKnight, "atk", 16,  0, 0xe8ffd0ff}, {gfx::drawKnight, "atk", 13,  1, 0x3adf2aff},
    {gfx::drawKnight, "atk", 18,  1, 0x3adf2aff}, {gfx::drawKnight, "atk",  4,  1, 0xc8a878ff},
    {gfx::drawKnight, "atk", 27, 11, 0xc8a878ff}, {gfx::drawKnight, "atk",  4, 12, 0},
    {gfx::drawKnight, "atk", 11,  0, 0},          {gfx::drawKnight, "atk", 20,  0, 0},
    {gfx::drawKnight, "dead",  3, 31, 0x1a3a0aff}, {gfx::drawKnight, "dead",  6, 27, 0xc8a878ff},
    {gfx::drawKnight, "dead",  7, 24, 0xe8dcc0ff}, {gfx::drawKnight, "dead", 12, 25, 0xe8dcc0ff},
    {gfx::drawKnight, "dead", 26, 28, 0x7a5a3aff}, {gfx::drawKnight, "dead",  2, 31, 0},
    // outlines: edge pixels and the clear pixel just past an edge
    {gfx::drawImp, "atk",  10, 10, 0}, {gfx::drawImp, "atk",  22, 13, 0},
    {gfx::drawImp, "dead", 22, 25, 0}, {gfx::drawImp, "dead", 28, 28, 0},
    {gfx::drawImp, "w0",    7, 22, 0}, {gfx::drawImp, "w0",    9,  9, 0},
    {gfx::drawImp, "w0",   10, 25, 0}, {gfx::drawImp, "w0",   11,  5, 0},
    {gfx::drawImp, "w0",   12,  4, 0x8a321aff}, {gfx::drawImp, "w0",   20,  1, 0xe8dcc0ff},
    {gfx::drawImp, "w0",   22, 10, 0xe8dcc0ff}, {gfx::drawImp, "w0",   22, 13, 0x8a321aff},
    {gfx::drawImp, "w0",   22, 30, 0}, {gfx::drawImp, "w0",   23,  9, 0xe8dcc0ff},
    {gfx::drawImp, "w1",   11, 31, 0}, {gfx::drawBrute, "atk",   6,  6, 0},
    {gfx::drawBrute, "atk",  30,  6, 0}, {gfx::drawBrute, "dead", 25, 25, 0},
    {gfx::drawBrute, "dead", 25, 27, 0x5a5a60ff}, {gfx::drawBrute, "w0",    2, 10, 0xa86a72ff},
    {gfx::drawBrute, "w0",    6, 10, 0xa86a72ff}, {gfx::drawBrute, "w0",    8, 24, 0x6a4448ff},
    {gfx::drawBrute, "w0",   10,  3, 0xa86a72ff}, {gfx::drawBrute, "w0",   15, 24, 0},
    {gfx::drawBrute, "w0",   24, 24, 0}, {gfx::drawBrute, "w0",   26, 11, 0xa86a72ff},
    {gfx::drawBrute, "w0",   31, 21, 0}, {gfx::drawEye, "dead",  7, 25, 0x6a3a8aff},
    {gfx::drawEye, "dead", 19, 24, 0}, {gfx::drawEye, "w0",    7, 21, 0x4a2a5aff},
    {gfx::drawZombie, "atk",  24, 12, 0}, {gfx::drawZombie, "dead", 13, 26, 0x4a5a2aff},
    {gfx::drawZombie, "w0",   20,  9, 0}, {gfx::drawZombie, "w0",   22, 20, 0},
    {gfx::drawZombie, "w0",   22, 30, 0}, {gfx::drawZombie, "w0",   24, 12, 0},
    {gfx::drawZombie, "w0",   27, 17, 0}, {gfx::drawZombie, "w1",   11, 31, 0},
    {gfx::drawLost, "atk",  20, 22, 0}, {gfx::drawLost, "dead", 22, 28, 0},
    {gfx::drawLost, "w0",   20, 20, 0x9a8662ff}, {gfx::drawKnight, "atk",  28,  1, 0},
    {gfx::drawKnight, "dead",  3, 28, 0x1a3a0aff}, {gfx::drawKnight, "dead",  6, 25, 0xc8a878ff},
    {gfx::drawKnight, "dead", 27, 26, 0}, {gfx::drawKnight, "w0",   21,  8, 0},
    {gfx::drawKnight, "w0",   23, 30, 0}, {gfx::drawKnight, "w0",   24,  0, 0},
    {gfx::drawKnight, "w0",   24, 10, 0}, {gfx::drawKnight, "w0",   24, 11, 0xc8a878ff},
    {gfx::drawKnight, "w1",    8, 23, 0},
};
// clang-format on

TEST(MonsterFrames, ShapesLandWhereTheirListsPutThem) {
  for (const Spot& s : MONSTER_SPOTS) {
    const std::string name = std::string(s.frame) + " at " + std::to_string(s.x) + "," + std::to_string(s.y);
    // Finds the painter's name by pointer for the message; every painter used in MONSTER_SPOTS is
    // one of the six in LOOKS, so look is always set.
    const Look* look = nullptr;
    for (const Look& l : LOOKS)
      if (l.draw == s.draw) look = &l;
    // Compared as hex strings so that a failure shows both words in full.
    EXPECT_EQ(hex(frame(s.draw, s.frame).pixel(s.x, s.y)), hex(s.want)) << look->name << " " << name;
  }
}

// The colours a picture shows. In pictures made only of rectangles every pixel is either clear or
// one of the listed colours; where discs leave blended rims, the listed colours must all appear.
struct Palette {
  // rgb holds 24-bit colours without alpha; onlyThese selects the strict check, and paint makes
  // the picture only when the test asks.
  const char* what;
  std::function<gfx::Canvas()> paint;
  bool onlyThese;
  std::set<uint32_t> rgb;
};

std::vector<Palette> palettes() {
  // m, e and p wrap a painter and its argument in a lambda that captures by value, so each palette
  // paints its own picture on demand.
  auto m = [](gfx::MonsterPainter d, const char* f) { return [=] { return frame(d, f); }; };
  auto e = [](const char* key) { return [=] { return effect(key); }; };
  auto p = [](char letter) { return [=] { return pickup(letter); }; };
  auto skull = [](int f) {
    return [=] {
      // The skull is painted on a 16×16 canvas, not 32×32.
      gfx::Canvas g(16, 16);
      gfx::drawSkull(g, f);
      return g;
    };
  };
  // clang-format off
  return {
      {"imp w0",      m(gfx::drawImp, "w0"),      true,  {0x4a2412, 0x2a140a, 0x8a321a, 0xb8522a, 0x6a2412, 0xe8dcc0,
                                                     0xffd23a, 0x2a0806}},
      {"imp w1",      m(gfx::drawImp, "w1"),      true,  {0x4a2412, 0x2a140a, 0x8a321a, 0xb8522a, 0x6a2412, 0xe8dcc0,
                                                     0xffd23a, 0x2a0806}},
      {"imp atk",     m(gfx::drawImp, "atk"),     true,  {0x4a2412, 0x2a140a, 0x8a321a, 0xb8522a, 0x6a2412, 0xe8dcc0,
                                                     0xffffff, 0x2a0806, 0xff6a1a, 0xffd23a}},
      {"imp dead",    m(gfx::drawImp, "dead"),    true,  {0x4a0a06, 0x7a1a10, 0x8a321a, 0xe8dcc0, 0xffd23a}},
      {"brute w0",    m(gfx::drawBrute, "w0"),    true,  {0x6a4448, 0x2a1a1a, 0xa86a72, 0xc4868c, 0x8a5058, 0x3a2a20,
                                                     0xe0a93f, 0x7a4a50, 0xff2a1a, 0x2a0806, 0xe8dcc0, 0x5a5a60}},
      {"brute atk",   m(gfx::drawBrute, "atk"),   true,  {0x6a4448, 0x2a1a1a, 0xa86a72, 0xc4868c, 0x8a5058, 0x3a2a20,
                                                     0xe0a93f, 0x7a4a50, 0xff2a1a, 0x2a0806, 0xe8dcc0, 0x5a5a60,
                                                     0x8a8a90}},
      {"brute dead",  m(gfx::drawBrute, "dead"),  true,  {0x4a0a06, 0x8a5058, 0xa86a72, 0xe8dcc0, 0x5a5a60}},
      {"eye w0",      m(gfx::drawEye, "w0"),      false, {0x4a2a5a, 0x3a1a4a, 0x6a3a8a, 0x8a5aaa, 0xe8dcc0, 0x9bd14a,
                                                     0x140c09, 0xffffff}},
      {"eye atk",     m(gfx::drawEye, "atk"),     false, {0x4a2a5a, 0x3a1a4a, 0x6a3a8a, 0x8a5aaa, 0xe8dcc0, 0xffd23a,
                                                     0x140c09, 0xffffff}},
      {"eye dead",    m(gfx::drawEye, "dead"),    true,  {0x2a1438, 0x6a3a8a, 0xe8dcc0, 0x9bd14a}},
      {"zombie w0",   m(gfx::drawZombie, "w0"),   true,  {0x3a3a2a, 0x1a1410, 0x4a5a2a, 0x5a6a34, 0x2a2014, 0xe0a93f,
                                                     0x6a1a10, 0x8a9a7a, 0x6a7a5a, 0x3a4a24, 0x4a5a2e, 0xff2a1a,
                                                     0x3a1a10, 0x2a2a2e, 0x5a3414}},
      // the flash hides the eyes and the mouth
      {"zombie atk",  m(gfx::drawZombie, "atk"),  true,  {0x3a3a2a, 0x1a1410, 0x4a5a2a, 0x5a6a34, 0x2a2014, 0xe0a93f,
                                                     0x6a1a10, 0x8a9a7a, 0x6a7a5a, 0x3a4a24, 0x4a5a2e, 0x2a2a2e,
                                                     0x141418, 0xffd23a, 0xffffff}},
      {"zombie dead", m(gfx::drawZombie, "dead"), true,  {0x4a0a06, 0x4a5a2a, 0x8a9a7a, 0x2a2a2e, 0x3a4a24}},
      {"lost w0",     m(gfx::drawLost, "w0"),     false, {0xffd23a, 0xff7a1a, 0xff4a10, 0xdccb9f, 0x9a8662, 0xf2e6c4,
                                                     0x1a0806, 0xff3a10}},
      {"lost atk",    m(gfx::drawLost, "atk"),    false, {0xffd23a, 0xff7a1a, 0xff4a10, 0xdccb9f, 0x9a8662, 0xf2e6c4,
                                                     0x1a0806, 0xffffff}},
      {"lost dead",   m(gfx::drawLost, "dead"),   true,  {0xdccb9f, 0x9a8662, 0x1a0806}},
      {"knight w0",   m(gfx::drawKnight, "w0"),   true,  {0x7a5a3a, 0x1a1410, 0xc8a878, 0xe0c894, 0xa88858, 0x8a6a40,
                                                     0xe8dcc0, 0x3aff4a, 0x2a0806}},
      {"knight atk",  m(gfx::drawKnight, "atk"),  false, {0x7a5a3a, 0x1a1410, 0xc8a878, 0xe0c894, 0xa88858, 0x8a6a40,
                                                     0xe8dcc0, 0xffffff, 0x2a0806, 0x3adf2a, 0xe8ffd0}},
      {"knight dead", m(gfx::drawKnight, "dead"), true,  {0x1a3a0a, 0xc8a878, 0xe8dcc0, 0x7a5a3a}},
      {"blood",       e("blood"),            false, {0x8a0f0a, 0xc01a12}},
      {"pickup h",    p('h'),                true,  {0x2a1a14, 0xe8dcc0, 0xb8ac94, 0xb3261e}},
      {"pickup m",    p('m'),                true,  {0xe0a93f, 0x8a5a1a, 0x5a4a2a, 0x8a7040, 0x3a2e1a, 0xb3261e}},
      {"pickup s",    p('s'),                true,  {0x3a3a40, 0x6b6b72, 0x7a4a22, 0x5a3414}},
      {"pickup g",    p('g'),                true,  {0x3a3a40, 0x6b6b72, 0x1a1a1e, 0x4a4a50, 0xe0a93f}},
      {"pickup d",    p('d'),                true,  {0x26262c, 0x5a5a64, 0x5a3414, 0x3a2008, 0xe0a93f}},
      {"pickup p",    p('p'),                true,  {0x3a4458, 0x6a7a9a, 0x9bd14a, 0xd8ffb0, 0x20242e, 0x2a2e3a}},
      {"pickup f",    p('f'),                false, {0x2a3a2e, 0x4e6454, 0x1a2218, 0x6aff3a, 0xe8ffd0, 0x141814,
                                                     0x9bff5a, 0x2a2e2a}},
      {"pickup n",    p('n'),                true,  {0x2a3a1a, 0x5a7a2a, 0x9bd14a, 0xd8ffb0, 0xe8dcc0, 0x1a2410}},
      {"pickup H",    p('H'),                false, {0x1a2a7a, 0x3a6aff, 0x7aa4ff, 0xe0ecff}},
      {"pickup r",    p('r'),                true,  {0x4a5a2a, 0x6a7a3a, 0x2a3a1a, 0x140c09, 0x3a3a40}},
      {"skull 0",     skull(0),              true,  {0xdccb9f, 0x9a8662, 0xf2e6c4, 0x1a0806, 0x7a1206}},
      {"skull 1",     skull(1),              true,  {0xdccb9f, 0x9a8662, 0xf2e6c4, 0x1a0806, 0xffb070}},
  };
  // clang-format on
}

TEST(Sprites, PicturesShowTheirListedColours) {
  for (const Palette& p : palettes()) {
    const gfx::Canvas g = p.paint();
    std::set<uint32_t> seen;
    bool blended = false;
    for (int y = 0; y < g.height(); ++y)
      for (int x = 0; x < g.width(); ++x) {
        const uint32_t c = g.pixel(x, y);
        // A full-alpha pixel adds its colour with the alpha byte shifted off; any alpha strictly
        // between 0 and 255 marks the picture as blended; clear pixels are ignored.
        if ((c & 255) == 255)
          seen.insert(c >> 8);
        else if ((c & 255) != 0)
          blended = true;
      }
    // Every listed colour must appear at full alpha, in loose and strict palettes alike.
    for (uint32_t c : p.rgb) EXPECT_TRUE(seen.count(c)) << p.what << " lacks " << hex(c);
    // Strict palettes must also have no blended pixel and no full-alpha colour outside the list.
    if (!p.onlyThese) continue;
    EXPECT_FALSE(blended) << p.what;
    for (uint32_t c : seen) EXPECT_TRUE(p.rgb.count(c)) << p.what << " shows " << hex(c);
  }
}

// For each of the 6 looks × 4 frames, the alpha byte at all four corners must be 0; the colour
// bytes are not checked.
TEST(MonsterFrames, EveryFrameLeavesTheCornersClear) {
  for (const Look& l : LOOKS)
    for (const char* f : FRAMES) {
      const gfx::Canvas g = frame(l.draw, f);
      for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(g.pixel(x, y) & 255, 0u) << l.name << " " << f << " at " << x << "," << y;
    }
}

TEST(MonsterFrames, FlameTonguesRiseToTheirHeights) {
  struct Step {
    const char* frame;
    // t shifts every tongue right by t pixels; heights gives each of the eight tongues its height.
    int t;
    int heights[8];
  };
  // w1 lists w0's heights rotated left by one and shifted by one pixel, so the flames move between
  // steps; atk keeps w0's tongues.
  const Step steps[] = {{"w0", 0, {5, 10, 7, 12, 9, 6, 11, 8}},
                        {"atk", 0, {5, 10, 7, 12, 9, 6, 11, 8}},
                        {"w1", 1, {10, 7, 12, 9, 6, 11, 8, 5}}};
  for (const Step& s : steps) {
    const gfx::Canvas g = frame(gfx::drawLost, s.frame);
    // Above row 9 nothing but the tongues is painted, so each column shows its tongue's top.
    for (int x = 0; x < 32; ++x) {
      // Tongues are two pixels wide, starting at x 7+t. Integer division truncates toward zero, so
      // x 6 with t 0 gives i 0, and the x ≥ 7+t test keeps such columns out.
      const int i = (x - 7 - s.t) / 2;
      const bool tongue = x >= 7 + s.t && i < 8;
      for (int y = 0; y < 9; ++y) {
        uint32_t want = 0;
        // A tongue fills rows from 14 − height + i%3 down. For w0 at x 13, i is 3 with height 12,
        // so rows 2 to 8 are painted; at x 7 a height of 5 starts at row 9, leaving rows 0–8
        // clear. Even tongues take one colour and odd ones the other.
        if (tongue && y >= 14 - s.heights[i] + i % 3) want = i % 2 == 0 ? 0xffd23aff : 0xff7a1aff;
        EXPECT_EQ(hex(g.pixel(x, y)), hex(want)) << s.frame << " at " << x << "," << y;
      }
    }
  }
}

TEST(MonsterFrames, CorpsesLieWithinTheBottomRows) {
  for (const Look& l : LOOKS) {
    const gfx::Canvas g = frame(l.draw, "dead");
    int painted = 0, onGround = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Any non-zero alpha counts, blended rims included.
        const bool opaque = (g.pixel(x, y) & 255) != 0;
        // Rows 0–23 must be fully clear; the body must paint something and must touch row 31.
        if (y < 24) {
          EXPECT_FALSE(opaque) << l.name << " at " << x << "," << y;
        }
        painted += opaque;
        onGround += opaque && y == 31;
      }
    EXPECT_GT(painted, 0) << l.name;
    EXPECT_GT(onGround, 0) << l.name;
  }
}

TEST(MonsterFrames, PainIsTheStandingPoseUnderAWhiteVeil) {
  for (const Look& l : LOOKS) {
    const gfx::Canvas w0 = frame(l.draw, "w0");
    gfx::Canvas pain = frame(l.draw, "w0");
    // Alpha must match the standing frame at every pixel. Each colour channel of a fully opaque
    // pixel moves 60% toward 255: for example, 100 becomes 100 + .6·155 = 193, within 1.
    gfx::painify(pain, 32, .6);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint32_t a = w0.pixel(x, y), b = pain.pixel(x, y);
        ASSERT_EQ(a & 255, b & 255) << l.name << " at " << x << "," << y;
        // Partly clear pixels are checked for alpha only.
        if ((a & 255) != 255) continue;
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(channel(b, c), channel(a, c) + .6 * (255 - channel(a, c)), 1.0)
              << l.name << " at " << x << "," << y;
      }
  }
}

TEST(Sprites, PaintingTwiceGivesIdenticalPixels) {
  // Painting is deterministic: two paints of every frame, effect and pickup give identical bytes.
  for (const Look& l : LOOKS)
    for (const char* f : FRAMES) EXPECT_EQ(frame(l.draw, f).rgba(), frame(l.draw, f).rgba()) << l.name << " " << f;
  for (const char* key : EFFECTS) EXPECT_EQ(effect(key).rgba(), effect(key).rgba()) << key;
  for (char letter : PICKUPS) EXPECT_EQ(pickup(letter).rgba(), pickup(letter).rgba()) << letter;
}

// ---- effects ----------------------------------------------------------------------------------

TEST(Effects, GlowsFadeFromInnerThroughMidToATransparentRim) {
  struct Row {
    const char* key;
    uint32_t inner, mid, outer; // 0xrrggbb; the outer stop has alpha 0
  };
  // clang-format off
  const Row rows[] = {
      {"fire",   0xfff6c0, 0xff7a1a, 0xff3c00},
      {"plasma", 0xf0ffd0, 0x9bd14a, 0x3c7814},
      {"rocket", 0xffffff, 0xffd23a, 0xff7800},
      {"boom",   0xfffbe0, 0xff8a1a, 0x781400},
      {"bullet", 0xffffff, 0xffe070, 0xffa000},
      {"green",  0xf0ffd0, 0x3adf2a, 0x006400},
      {"pbolt",  0xeef6ff, 0x5a9aff, 0x143cc8},
      {"bfg",    0xf4ffe8, 0x6aff3a, 0x148c00},
  };
  // clang-format on
  auto rgb = [](uint32_t c, int i) { return double((c >> (16 - 8 * i)) & 255); };
  // Every glow leaves all four corners fully clear.
  for (const Row& r : rows) {
    const gfx::Canvas g = effect(r.key);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
      EXPECT_EQ(g.pixel(x, y) & 255, 0u) << r.key << " corner " << x << "," << y;

    // Opaque inside the mid stop: next to the centre the colour is an eighth of the way from
    // inner to mid, and just inside the mid ring (radius 5.6) it is all but mid.
    for (auto [x, y] : {std::pair{15, 15}, {16, 10}}) {
      // k is the distance from the pixel centre to (16, 16) as a fraction of the mid radius 16·.35
      // = 5.6. At (15, 15) the distance is √0.5 ≈ 0.71, so k ≈ 0.13; at (16, 10) it is √30.5 ≈
      // 5.52, so k ≈ 0.99.
      const double k = std::hypot(x + .5 - 16, y + .5 - 16) / 16 / .35;
      const uint32_t got = g.pixel(x, y);
      EXPECT_EQ(got & 255, 255u) << r.key << " at " << x << "," << y;
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(channel(got, c), rgb(r.inner, c) + (rgb(r.mid, c) - rgb(r.inner, c)) * k, 1.5)
            << r.key << " at " << x << "," << y;
    }

    // Near the rim the colour is mostly the outer stop's, at a low alpha.
    const double k1 = (std::hypot(.5, 14.5) / 16 - .35) / .65;
    // (16, 1) lies √210.5 ≈ 14.51 from the centre, which is 0.907 of 16, so k1 = (0.907 − .35)/.65
    // ≈ 0.857 and alpha should be near 255·0.143 ≈ 36.
    const uint32_t rim = g.pixel(16, 1);
    EXPECT_NEAR(rim & 255, 255 * (1 - k1), 1.5) << r.key;
    // Colour is checked within 5 per channel, looser than inside the mid stop, because it is read
    // at low alpha.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(channel(rim, c), rgb(r.mid, c) + (rgb(r.outer, c) - rgb(r.mid, c)) * k1, 5) << r.key;
  }
}

TEST(Effects, PuffSmokeAndBlood) {
  // Each row pins one pixel of an effect; tolerance allows for rounding where translucent discs
  // stack.
  struct Row {
    const char* key;
    int x, y;
    uint32_t want;
    int tolerance; // per channel, where translucent discs overlap
  };
  // clang-format off
  const Row rows[] = {
      {"puff",  15, 15, 0xcdc3b9fc, 2}, // both discs: alpha .99
      {"puff",  16, 18, 0xa0968ce6, 2}, // the outer disc alone
      {"puff",  16, 22, 0,          0},
      {"smoke", 16, 16, 0x786e6499, 1},
      {"smoke", 16, 26, 0,          0},
      {"blood", 14, 14, 0xc01a12ff, 0},
      {"blood", 20, 16, 0x8a0f0aff, 0},
      {"blood",  6, 20, 0x8a0f0aff, 0},
      {"blood",  8, 22, 0x8a0f0aff, 0},
      {"blood", 24, 10, 0x8a0f0aff, 0},
      {"blood", 25,  9, 0,          0},
      {"blood",  5, 20, 0,          0},
      {"blood",  9, 20, 0,          0},
      {"blood", 20, 10, 0,          0},
  };
  // clang-format on
  for (const Row& r : rows) {
    // All four channels, alpha included, are compared within the row's tolerance; a tolerance of 0
    // means an exact match.
    const uint32_t got = effect(r.key).pixel(r.x, r.y);
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(channel(got, c), channel(r.want, c), r.tolerance)
          << r.key << " at " << r.x << "," << r.y << ": " << hex(got);
  }
}

// ---- pickups ----------------------------------------------------------------------------------

TEST(Pickups, IconsShowTheirShapes) {
  // Each row pins one pixel of a pickup icon to an exact word; the outline rows test edge pixels
  // and the clear pixel just past them.
  struct Row {
    char letter;
    int x, y;
    uint32_t want;
  };
  // clang-format off
  const Row rows[] = {
      {'h',  8, 12, 0xe8dcc0ff}, {'h',  7, 12, 0},          {'h', 24, 27, 0x2a1a14ff},
      {'h',  8, 24, 0xb8ac94ff}, {'h', 14, 24, 0xb8ac94ff}, {'h', 14, 14, 0xb3261eff},
      {'h', 11, 17, 0xb3261eff}, {'h', 20, 20, 0xb3261eff}, {'h', 13, 14, 0xe8dcc0ff},
      {'m',  9, 11, 0x8a5a1aff}, {'m',  9, 12, 0xe0a93fff}, {'m', 22, 11, 0x8a5a1aff},
      {'m', 11, 12, 0},          {'m', 23, 11, 0},          {'m', 22, 17, 0xe0a93fff},
      {'m', 22, 18, 0x8a7040ff}, {'m',  7, 20, 0x5a4a2aff}, {'m', 24, 27, 0x3a2e1aff},
      {'m', 13, 21, 0xb3261eff}, {'m', 18, 23, 0xb3261eff}, {'m', 12, 21, 0x5a4a2aff},
      {'s',  2, 13, 0x6b6b72ff}, {'s',  2, 14, 0x3a3a40ff}, {'s', 19, 16, 0x3a3a40ff},
      {'s', 22, 13, 0},          {'s', 21, 13, 0x6b6b72ff}, {'s', 20, 14, 0x7a4a22ff},
      {'s', 12, 19, 0x7a4a22ff}, {'s', 24, 18, 0x5a3414ff}, {'s', 29, 20, 0x5a3414ff},
      {'g',  2, 12, 0x6b6b72ff}, {'g',  2, 13, 0x3a3a40ff}, {'g',  2, 14, 0x1a1a1eff},
      {'g', 17, 17, 0x1a1a1eff}, {'g', 17, 19, 0x3a3a40ff}, {'g', 18, 10, 0x4a4a50ff},
      {'g', 27, 21, 0x4a4a50ff}, {'g', 21, 26, 0xe0a93fff}, {'g', 23, 25, 0xe0a93fff},
      {'g', 23, 26, 0},          {'g', 22, 22, 0},
      {'d',  1, 12, 0x5a5a64ff}, {'d',  1, 13, 0x26262cff}, {'d',  1, 15, 0x5a5a64ff},
      {'d', 19, 17, 0x26262cff}, {'d', 20, 17, 0xe0a93fff}, {'d', 21, 13, 0x5a3414ff},
      {'d', 17, 20, 0x5a3414ff}, {'d', 25, 18, 0x3a2008ff}, {'d', 29, 20, 0x3a2008ff},
      {'p',  3, 12, 0x6a7a9aff}, {'p',  3, 13, 0x3a4458ff}, {'p',  8, 14, 0x9bd14aff},
      {'p',  9, 14, 0xd8ffb0ff}, {'p', 11, 14, 0xd8ffb0ff}, {'p', 12, 14, 0x9bd14aff},
      {'p', 16, 15, 0x9bd14aff}, {'p', 29, 17, 0x20242eff}, {'p', 10, 24, 0x2a2e3aff},
      {'p', 20, 22, 0x2a2e3aff}, {'p', 20, 23, 0},
      {'f',  1,  9, 0x4e6454ff}, {'f',  1, 11, 0x2a3a2eff}, {'f', 28, 22, 0x1a2218ff},
      {'f',  9, 15, 0xe8ffd0ff}, {'f',  6, 15, 0x6aff3aff}, {'f', 26, 11, 0x141814ff},
      {'f', 16, 13, 0x9bff5aff}, {'f', 21, 17, 0x9bff5aff}, {'f', 12, 27, 0x2a2e2aff},
      {'f', 16, 23, 0x2a2e2aff}, {'f', 17, 23, 0},
      {'n',  9, 12, 0x5a7a2aff}, {'n',  9, 13, 0x2a3a1aff}, {'n', 11, 14, 0xd8ffb0ff},
      {'n', 14, 14, 0x9bd14aff}, {'n', 20, 21, 0x9bd14aff}, {'n', 14, 10, 0xe8dcc0ff},
      {'n', 17, 11, 0xe8dcc0ff}, {'n', 22, 26, 0x1a2410ff}, {'n', 13, 10, 0},
      {'n',  9, 27, 0},
      {'H', 15, 16, 0xe0ecffff}, {'H', 16, 21, 0xe0ecffff}, {'H', 13, 18, 0xe0ecffff},
      {'H', 18, 19, 0xe0ecffff}, {'H', 12, 13, 0xe0ecffff}, {'H', 14, 15, 0x7aa4ffff},
      {'H', 20, 21, 0x3a6affff}, {'H', 16,  7, 0},
      {'r',  1, 11, 0x6a7a3aff}, {'r',  1, 12, 0x140c09ff}, {'r',  2, 18, 0x140c09ff},
      {'r',  1, 19, 0x4a5a2aff}, {'r',  6, 11, 0x2a3a1aff}, {'r', 22, 19, 0x2a3a1aff},
      {'r', 14, 20, 0x3a3a40ff}, {'r', 17, 25, 0x3a3a40ff}, {'r', 22,  6, 0x3a3a40ff},
      {'r', 26, 10, 0x3a3a40ff}, {'r', 28, 19, 0x4a5a2aff}, {'r', 14, 26, 0},
      // outlines
      {'H', 12,  9, 0x1a2a7aff}, {'d', 12, 21, 0}, {'d', 20, 19, 0},
      {'d', 21, 12, 0}, {'f', 29,  9, 0}, {'f', 29, 21, 0},
      {'g', 25, 22, 0}, {'h',  7, 13, 0x2a1a14ff}, {'h', 24, 12, 0},
      {'m',  7, 28, 0}, {'m', 25, 18, 0}, {'n', 23, 25, 0},
      {'p', 25, 12, 0}, {'p', 30, 13, 0}, {'r', 21, 20, 0},
      {'s',  2, 15, 0x3a3a40ff}, {'s', 19, 17, 0},
  };
  // clang-format on
  for (const Row& r : rows)
    EXPECT_EQ(hex(pickup(r.letter).pixel(r.x, r.y)), hex(r.want)) << r.letter << " at " << r.x << "," << r.y;
  // Corners are compared as whole words, so colour and alpha must both be 0.
  for (char letter : PICKUPS) {
    const gfx::Canvas g = pickup(letter);
    EXPECT_EQ(g.pixel(0, 0), 0u) << letter;
    EXPECT_EQ(g.pixel(31, 31), 0u) << letter;
  }
}

// ---- menu cursor ------------------------------------------------------------------------------

TEST(Skull, RectanglesInOrderAndTheEyeOfEachFrame) {
  // Each row gives the expected word for frame 0 and frame 1 at the same pixel; in this table only
  // the first two rows differ between the frames.
  struct Row {
    int x, y;
    uint32_t frame0, frame1;
  };
  // clang-format off
  const Row rows[] = {
      { 5,  6, 0x7a1206ff, 0xffb070ff}, {10,  6, 0x7a1206ff, 0xffb070ff},
      { 4,  6, 0x1a0806ff, 0x1a0806ff}, {11,  7, 0x1a0806ff, 0x1a0806ff},
      { 4, 10, 0x1a0806ff, 0x1a0806ff}, {11, 10, 0x1a0806ff, 0x1a0806ff},
      { 7,  9, 0x1a0806ff, 0x1a0806ff}, { 5, 11, 0x1a0806ff, 0x1a0806ff},
      { 9, 12, 0x1a0806ff, 0x1a0806ff}, { 6, 11, 0xdccb9fff, 0xdccb9fff},
      { 4, 11, 0xdccb9fff, 0xdccb9fff}, { 5, 13, 0xdccb9fff, 0xdccb9fff},
      {10, 13, 0x9a8662ff, 0x9a8662ff}, {11, 11, 0x9a8662ff, 0x9a8662ff},
      {13,  7, 0x9a8662ff, 0x9a8662ff}, {12,  9, 0x9a8662ff, 0x9a8662ff},
      { 4,  2, 0xf2e6c4ff, 0xf2e6c4ff}, { 6,  2, 0xf2e6c4ff, 0xf2e6c4ff},
      { 3,  4, 0xf2e6c4ff, 0xf2e6c4ff}, { 7,  2, 0xdccb9fff, 0xdccb9fff},
      { 2,  5, 0xdccb9fff, 0xdccb9fff}, { 4,  1, 0xdccb9fff, 0xdccb9fff},
      {11,  1, 0xdccb9fff, 0xdccb9fff}, { 3,  1, 0,          0},
      {12,  1, 0,          0},          {13,  8, 0,          0},
      { 4, 13, 0,          0},          { 5, 14, 0,          0},
      { 3, 10, 0,          0},          {13,  2, 0,          0},
      {14,  3, 0,          0},
  };
  // clang-format on
  gfx::Canvas g0(16, 16), g1(16, 16);
  // Each frame is painted on its own fresh 16×16 canvas, so neither sees the other.
  gfx::drawSkull(g0, 0);
  gfx::drawSkull(g1, 1);
  for (const Row& r : rows) {
    EXPECT_EQ(hex(g0.pixel(r.x, r.y)), hex(r.frame0)) << "frame 0 at " << r.x << "," << r.y;
    EXPECT_EQ(hex(g1.pixel(r.x, r.y)), hex(r.frame1)) << "frame 1 at " << r.x << "," << r.y;
  }
}

TEST(Skull, RedrawingClearsTheSurfaceFirst) {
  // The timer repaints the same surface over and over, so a redraw must not blend with the last.
  gfx::Canvas g(16, 16);
  gfx::R(g, "#00ff00", 0, 0, 16, 16);
  gfx::drawSkull(g, 1);
  gfx::drawSkull(g, 0);
  gfx::Canvas fresh(16, 16);
  gfx::drawSkull(fresh, 0);
  // Byte-for-byte equal to a fresh frame 0, so nothing from the earlier calls on g shows through.
  EXPECT_EQ(g.rgba(), fresh.rgba());
}

} // namespace
