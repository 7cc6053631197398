#include <gtest/gtest.h>

#include <cmath>

#include "sim/geometry.h"
#include "tests/test_map.h"

namespace {

struct Body {
  double x, z;
};

TEST(IsWall, EverythingOutsideTheMapIsWall) {
  const sim::CurrentMap m = levelMap(0);
  EXPECT_TRUE(sim::isWall(m, -1, 0));
  EXPECT_TRUE(sim::isWall(m, 0, -1));
  EXPECT_TRUE(sim::isWall(m, m.MW, 0));
  EXPECT_TRUE(sim::isWall(m, 0, m.MH));
  EXPECT_TRUE(sim::isWall(m, 0, 0));
  // the start, a monster and a pickup stand on floor
  EXPECT_FALSE(sim::isWall(m, 1, 1)); // P
  EXPECT_FALSE(sim::isWall(m, 8, 2)); // a
  EXPECT_FALSE(sim::isWall(m, 3, 3)); // h
}

TEST(CastWall, LevelZeroRays) {
  const sim::CurrentMap m = levelMap(0);
  EXPECT_DOUBLE_EQ(sim::castWall(m, 1.5, 1.5, 1, 0), 3.5);  // enters (5, 1) at x = 5
  EXPECT_DOUBLE_EQ(sim::castWall(m, 1.5, 1.5, 0, 1), 3.5);  // down column 1 to the wall of row 5
  EXPECT_DOUBLE_EQ(sim::castWall(m, 1.5, 1.5, -1, 0), 0.5); // the border
  EXPECT_DOUBLE_EQ(sim::castWall(m, 1.5, 1.5, 0, -1), 0.5);
}

TEST(CastWall, OriginOnABoundaryPointingToTheSmallerSideHitsAtZero) {
  TestMap t({"#...", "#..."});
  EXPECT_DOUBLE_EQ(sim::castWall(t.map, 1.0, 0.5, -1, 0), 0);
  // pointing the other way it runs to the outside of the map
  EXPECT_DOUBLE_EQ(sim::castWall(t.map, 1.0, 0.5, 1, 0), 3);
}

TEST(CastWall, TieStepsAlongZFirst) {
  // From the centre of (1, 1) the diagonal reaches both boundaries at once: z steps first,
  // into the wall at (1, 2), although (2, 1) is open.
  TestMap t({"....", "....", ".#..", "...."});
  const double d = std::sqrt(0.5);
  EXPECT_NEAR(sim::castWall(t.map, 1.5, 1.5, d, d), std::sqrt(0.5), 1e-12);
  // With the wall at (2, 1) instead, the same tie steps past it: z to (1, 2), x to (2, 2),
  // z to (2, 3), x to (3, 3), then z leaves the map at the third z crossing.
  TestMap u({"....", "..#.", "....", "...."});
  EXPECT_NEAR(sim::castWall(u.map, 1.5, 1.5, d, d), 2.5 * std::sqrt(2.0), 1e-12);
}

TEST(CastWall, GivesUpAfter200Cells) {
  TestMap t({std::string(300, '.')});
  EXPECT_EQ(sim::castWall(t.map, 0.5, 0.5, 1, 0), 60);
  TestMap shortRow({std::string(150, '.')});
  EXPECT_DOUBLE_EQ(sim::castWall(shortRow.map, 0.5, 0.5, 1, 0), 149.5);
}

TEST(HasLOS, SamplesTheSegmentButNotItsEnds) {
  const sim::CurrentMap m = levelMap(0);
  EXPECT_TRUE(sim::hasLOS(m, 1.5, 1.5, 4.5, 1.5));
  EXPECT_FALSE(sim::hasLOS(m, 1.5, 1.5, 6.5, 1.5));
  // a point sees itself, and a point 0.1 away, even inside a wall
  EXPECT_TRUE(sim::hasLOS(m, 0.5, 0.5, 0.5, 0.5));
  EXPECT_TRUE(sim::hasLOS(m, 0.5, 0.5, 0.6, 0.5));
  // the end points themselves may lie in walls
  EXPECT_TRUE(sim::hasLOS(m, 1.5, 1.5, 5.05, 1.5)); // last sample at x = 4.93
}

// Where two walls meet corner to corner no wall ray passes, so no sight line may either: a
// monster there would shoot a player who cannot shoot back. Lines are tried through the meeting
// point and a hair to either side of it, both ways.
TEST(HasLOS, AgreesWithTheWallRayWhereWallsTouchCornerToCorner) {
  TestMap small({".#", "#."});
  EXPECT_FALSE(sim::hasLOS(small.map, 0.5, 1.5, 1.5, 0.5));
  EXPECT_FALSE(sim::hasLOS(small.map, 0.5, 0.5, 1.5, 0.5));

  const sim::CurrentMap m = levelMap(0); // walls (5, 5) and (6, 6) meet at the point (6, 6)
  ASSERT_TRUE(sim::isWall(m, 5, 5) && sim::isWall(m, 6, 6) && !sim::isWall(m, 5, 6) && !sim::isWall(m, 6, 5));
  int tried = 0;
  for (double angle = 0.15; angle < 1.45; angle += 0.1) {  // from the south-west to the north-east
    for (double off = -0.03; off <= 0.03; off += 0.0025) { // the line's distance from the point
      const double ux = std::sin(angle), uz = -std::cos(angle);
      const double cx = 6 - uz * off, cz = 6 + ux * off;
      for (double back = 0.3; back < 1.0; back += 0.17) {
        const double ax = cx - ux * back, az = cz - uz * back, bx = cx + ux * 0.7, bz = cz + uz * 0.7;
        if (sim::isWall(m, int(std::floor(ax)), int(std::floor(az))) ||
            sim::isWall(m, int(std::floor(bx)), int(std::floor(bz))))
          continue;
        ++tried;
        const double d = std::hypot(bx - ax, bz - az);
        SCOPED_TRACE(testing::Message() << "(" << ax << ", " << az << ") to (" << bx << ", " << bz << ")");
        EXPECT_LT(sim::castWall(m, ax, az, ux, uz), d);
        EXPECT_LT(sim::castWall(m, bx, bz, -ux, -uz), d);
        EXPECT_FALSE(sim::hasLOS(m, ax, az, bx, bz));
        EXPECT_FALSE(sim::hasLOS(m, bx, bz, ax, az));
      }
    }
  }
  EXPECT_GT(tried, 500);

  // A single wall's corner cut by a hair is still seen past when no sample lands in it.
  TestMap corner({"...", ".#.", "..."});
  EXPECT_TRUE(sim::hasLOS(corner.map, 1.485, 0.495, 2.485, 1.495));
  // Points closer than one sample always see each other.
  EXPECT_TRUE(sim::hasLOS(small.map, 0.95, 1.05, 1.05, 0.95));
}

TEST(BlockedAt, ACornerOnABoundaryCountsInTheLargerCell) {
  TestMap t({"#..#"});
  EXPECT_TRUE(sim::blockedAt(t.map, 2.75, 0.5, 0.25)); // right edge exactly at x = 3
  EXPECT_FALSE(sim::blockedAt(t.map, 2.74, 0.5, 0.25));
  EXPECT_FALSE(sim::blockedAt(t.map, 1.25, 0.5, 0.25)); // left edge exactly at x = 1, inside (1, 0)
  EXPECT_TRUE(sim::blockedAt(t.map, 1.24, 0.5, 0.25));
  // z: the row is the whole map, so z + r = 1 is outside
  EXPECT_TRUE(sim::blockedAt(t.map, 1.5, 0.75, 0.25));
}

TEST(BlockedAt, AHalfUnitBodyNeedsAnOpeningTwoCellsWide) {
  TestMap corridor({"#.##", "#.##", "#.##"});
  TestMap wide({"#..#", "#..#", "#..#"});
  for (double x = 0.5; x <= 2.5; x += 0.05) EXPECT_TRUE(sim::blockedAt(corridor.map, x, 1.5, 0.5)) << x;
  EXPECT_FALSE(sim::blockedAt(wide.map, 1.5, 1.5, 0.5)); // spans columns 1 and 2 exactly
  EXPECT_TRUE(sim::blockedAt(wide.map, 1.49, 1.5, 0.5));
}

TEST(MoveCircle, SlidesAlongWallsOneAxisAtATime) {
  TestMap t({"#####", "#...#", "#...#", "#####"});
  struct Case {
    const char* what;
    Body start;
    double dx, dz;
    Body end;
  };
  const Case cases[] = {
      {"free in both axes", {2.0, 1.5}, 0.2, 0.2, {2.2, 1.7}},
      {"pressed against the left wall, moving into it and down", {1.3, 1.5}, -0.1, 0.2, {1.3, 1.7}},
      {"into the corner: both blocked", {1.3, 1.3}, -0.1, -0.1, {1.3, 1.3}},
      {"a blocked axis does not creep up to the wall", {1.4, 1.5}, -0.2, 0, {1.4, 1.5}},
      {"x blocked, z moves from the unchanged x", {3.6, 1.5}, 0.2, 0.3, {3.6, 1.8}},
  };
  for (const Case& c : cases) {
    Body b = c.start;
    sim::moveCircle(t.map, b, c.dx, c.dz, 0.25);
    EXPECT_DOUBLE_EQ(b.x, c.end.x) << c.what;
    EXPECT_DOUBLE_EQ(b.z, c.end.z) << c.what;
  }
}

TEST(MoveCircle, ZIsTestedAtTheNewX) {
  // Moving diagonally past a pillar's corner: x succeeds first, and z is then tested from there.
  TestMap t({".....", ".....", "..#..", "....."});
  Body b{1.5, 1.6};
  sim::moveCircle(t.map, b, 0.5, 0.3, 0.25); // x to 2.0 is free (row 1), z to 1.9 touches (2, 2)
  EXPECT_DOUBLE_EQ(b.x, 2.0);
  EXPECT_DOUBLE_EQ(b.z, 1.6);
}

} // namespace
