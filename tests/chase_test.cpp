// Chasing through doorways: a monster that sees the player through a doorway at a slant, two
// monsters arriving at one door side by side, and the warlord in one-cell passages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sim/monsters.h"
#include "sim/update.h"
#include "tests/arena_fixture.h"
#include "tests/play_fixture.h"

namespace {

constexpr double kDt = 1.0 / 60;

// Two rooms joined by the one-cell doorway (5, 3).
const std::vector<std::string> kTwoRooms = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#####.#####", //
    "#.........#", //
    "#.........#", //
    "###########", //
};

// Frames until the player has been hurt, or -1 within the limit. The player cannot die.
int framesUntilHurt(Arena& a, int limit) {
  a.g.world.player.hp = 1e9;
  for (int f = 0; f < limit; ++f) {
    sim::update(a.g, kDt);
    if (a.g.world.player.hp < 1e9) return f;
  }
  return -1;
}

// A monster in sight of the player through a doorway walks at the player's point; where that
// line takes its body into the wall beside the door, it follows the path field through instead
// (pressed there, it would lose sight, take one step along the field, see the player again and
// press back, for ever).
TEST(Chase, AMonsterSeeingThePlayerThroughADoorwayAtASlantComesThrough) {
  struct Case {
    int level; // -1: the two rooms above
    char kind;
    double mx, mz, px, pz;
  } cases[] = {
      {3, 'x', 3.5, 14.5, 1.5, 1.5},   // the skull of Las entrañas, the player at the start
      {0, 'b', 9.5, 14.5, 2.5, 1.5},   // a brute on La cripta
      {0, 'e', 8.5, 2.5, 2.5, 2.5},    // a spectre there
      {-1, 'x', 3.74, 1.3, 7.18, 5.6}, // lines of sight across the door's row at a slant
      {-1, 'b', 4.17, 1.6, 6.83, 5.4}, {-1, 'e', 7.1, 1.5, 3.9, 5.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.kind << " from (" << c.mx << ", " << c.mz
                                    << ")");
    Arena a(kTwoRooms);
    if (c.level >= 0) emptyLevel(a.g, c.level);
    a.player(c.px, c.pz);
    a.spawn(c.kind, c.mx, c.mz);
    const int f = framesUntilHurt(a, 60 * 60);
    EXPECT_GE(f, 0) << "never struck; it stands at (" << a.at(0).x << ", " << a.at(0).z << ")";
  }
}

// Two monsters side by side, level with the door's frame, both heading through it with the player
// out of sight beyond. Pushed apart as they walk in, neither may stay pressed against the frame.
TEST(Chase, TwoMonstersArrivingSideBySideAtADoorBothComeThrough) {
  const std::vector<std::string> rows = {
      "#######", //
      "#.....#", //
      "#.....#", //
      "###.###", //
      "#.....#", //
      "#.....#", //
      "#.....#", //
      "#######", //
  };
  struct Case {
    char kind;
    double x1, x2, z;
  } cases[] = {
      {'z', 3.2, 3.8, 2.3}, // zombies, pressed against both jambs
      {'a', 3.15, 3.85, 2.35},
      {'b', 3.1, 3.9, 2.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Arena a(rows);
    a.player(1.2, 6.5); // round the corner of the lower room: out of sight from the upper one
    const size_t i = a.spawn(c.kind, c.x1, c.z), j = a.spawn(c.kind, c.x2, c.z);
    ASSERT_FALSE(sim::hasLOS(a.g.map, c.x1, c.z, 1.2, 6.5));
    a.g.world.player.hp = 1e9;
    int through = -1;
    for (int f = 0; f < 15 * 60 && through < 0; ++f) {
      sim::update(a.g, kDt);
      if (a.at(i).z > 4 && a.at(j).z > 4) through = f;
    }
    EXPECT_GE(through, 0) << "jammed at (" << a.at(i).x << ", " << a.at(i).z << ") and (" << a.at(j).x << ", "
                          << a.at(j).z << ")";
  }
}

// The warlord's body is as wide as a doorway allows, so one-cell passages take it through, and the
// path field's way is its way.
TEST(Chase, TheWarlordPassesOneCellPassages) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    double bx, bz, px, pz;
  } cases[] = {
      {"a one-cell door", kTwoRooms, 2.5, 1.5, 7.5, 5.5},
      {"a long one-cell corridor",
       {"#########", "#...#...#", "#...#...#", "###...###", "#########"},
       1.5,
       1.5,
       7.5,
       1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena a(c.rows);
    a.player(c.px, c.pz);
    const size_t b = a.boss(c.bx, c.bz);
    a.at(b).cd = 0;
    const int f = framesUntilHurt(a, 20 * 60);
    EXPECT_GE(f, 0) << "never struck; it stands at (" << a.at(b).x << ", " << a.at(b).z << ")";
  }
}

// Level with the player but unable to step nearer, the warlord used to stand between its sword's
// range and its pistol's, stamping in place. Walled off from the corridor's end, it goes round.
TEST(Chase, TheWarlordNeverStandsStampingJustOutOfReach) {
  Arena a({
      "##########", //
      "#........#", //
      "#..##....#", //
      "#..##....#", //
      "#........#", //
      "##########", //
  });
  a.player(3.2, 1.3); // above the pillar, 2.3 from where the boss is held at its east side
  const size_t b = a.boss(5.5, 1.9);
  a.at(b).cd = 0;
  EXPECT_GE(framesUntilHurt(a, 10 * 60), 0) << "it stands at (" << a.at(b).x << ", " << a.at(b).z << ")";
}

} // namespace
