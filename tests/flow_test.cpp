#include <gtest/gtest.h>

#include "sim/flow.h"
#include "tests/test_map.h"

namespace {

int at(const sim::FlowField& f, const sim::CurrentMap& m, int x, int z) { return f.flow[x + z * m.MW]; }

TEST(ComputeFlow, CountsOrthogonalStepsAndLeavesWallsAndIslandsUnreached) {
  TestMap t({"#######", "#...#.#", "#.#.#.#", "#...#.#", "#######"});
  sim::FlowField f;
  sim::resetFlow(f, t.map);
  sim::computeFlow(f, t.map, 1.5, 1.5);
  EXPECT_EQ(at(f, t.map, 1, 1), 0);
  EXPECT_EQ(at(f, t.map, 2, 1), 1);
  EXPECT_EQ(at(f, t.map, 3, 1), 2);
  EXPECT_EQ(at(f, t.map, 3, 3), 4); // around the pillar, either way
  EXPECT_EQ(at(f, t.map, 2, 3), 3);
  EXPECT_EQ(at(f, t.map, 2, 2), -1); // the pillar
  EXPECT_EQ(at(f, t.map, 0, 0), -1);
  for (int z = 1; z <= 3; ++z) EXPECT_EQ(at(f, t.map, 5, z), -1) << "the walled-off column";
}

TEST(ComputeFlow, RefillsWholeFromTheNewCell) {
  TestMap t({"#####", "#...#", "#####"});
  sim::FlowField f;
  sim::resetFlow(f, t.map);
  sim::computeFlow(f, t.map, 1.5, 1.5);
  sim::computeFlow(f, t.map, 3.9, 1.1);
  EXPECT_EQ(at(f, t.map, 3, 1), 0);
  EXPECT_EQ(at(f, t.map, 1, 1), 2);
}

TEST(NextStep, WalksDownTheField) {
  const sim::CurrentMap m = levelMap(0);
  sim::FlowField f;
  sim::resetFlow(f, m);
  sim::computeFlow(f, m, 1.5, 1.5);
  // From (4, 3) the diagonal towards the player is open on both sides.
  auto s = sim::nextStep(f, m, 4.5, 3.5);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->x, 3.5);
  EXPECT_DOUBLE_EQ(s->z, 2.5);
}

TEST(NextStep, NeverCutsAWallCorner) {
  TestMap t({"#####", "#...#", "##..#", "#####"});
  sim::FlowField f;
  sim::resetFlow(f, t.map);
  sim::computeFlow(f, t.map, 1.5, 1.5);
  // From (2, 2) the diagonal (1, 1) holds 0, but (1, 2) beside it is a wall.
  auto s = sim::nextStep(f, t.map, 2.5, 2.5);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->x, 2.5);
  EXPECT_DOUBLE_EQ(s->z, 1.5);
}

TEST(NextStep, AnOpenDiagonalBeatsTheOrthogonals) {
  TestMap t({"#####", "#...#", "#...#", "#...#", "#####"});
  sim::FlowField f;
  sim::resetFlow(f, t.map);
  sim::computeFlow(f, t.map, 2.5, 2.5);
  auto s = sim::nextStep(f, t.map, 1.5, 3.5); // (1, 2) and (2, 3) hold 1, the diagonal (2, 2) holds 0
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->x, 2.5);
  EXPECT_DOUBLE_EQ(s->z, 2.5);
}

TEST(NextStep, TiesGoToTheFirstInScanOrder) {
  // (0, -1) before (-1, 0): from (3, 3) both (3, 2) and (2, 3) are 3 steps from the player
  // at (1, 1), around the pillar at (2, 2).
  TestMap pillar({"#####", "#...#", "#.#.#", "#...#", "#####"});
  sim::FlowField f;
  sim::resetFlow(f, pillar.map);
  sim::computeFlow(f, pillar.map, 1.5, 1.5);
  auto s = sim::nextStep(f, pillar.map, 3.5, 3.5);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->x, 3.5);
  EXPECT_DOUBLE_EQ(s->z, 2.5);

  // (-1, 0) before (+1, 0), for a monster in the player's own cell, which is still given
  // its best neighbour although none is nearer than its own cell.
  TestMap notch({"#####", "#.#.#", "#...#", "#####"});
  sim::resetFlow(f, notch.map);
  sim::computeFlow(f, notch.map, 2.5, 2.5);
  s = sim::nextStep(f, notch.map, 2.5, 2.5);
  ASSERT_TRUE(s);
  EXPECT_DOUBLE_EQ(s->x, 1.5);
  EXPECT_DOUBLE_EQ(s->z, 2.5);
}

TEST(NextStep, NothingFromARegionCutOffFromThePlayer) {
  TestMap t({"#######", "#..#..#", "#######"});
  sim::FlowField f;
  sim::resetFlow(f, t.map);
  sim::computeFlow(f, t.map, 1.5, 1.5);
  EXPECT_FALSE(sim::nextStep(f, t.map, 4.5, 1.5));
  EXPECT_FALSE(sim::nextStep(f, t.map, 5.5, 1.5));
}

} // namespace
