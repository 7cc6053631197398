// End-to-end: play that holds up where a player pushes it, driven by the scripts of tests/probe.
// The warlord keeps fighting wherever the player stands, monsters come through doorways and do
// not jam them, shots strike at 20 frames per second, the plasma rifle keeps its rate, and sight
// does not pass where a shot cannot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "probe_fixture.h"

using nlohmann::json;

namespace {

double distance(const json& d, int i) {
  const json& e = d["enemies"][i];
  const json& p = d["player"];
  return std::hypot(e["x"].get<double>() - p["x"].get<double>(), e["z"].get<double>() - p["z"].get<double>());
}

// Sounds asked for from a frame on (the dump's log starts at the previous dump).
int heardFrom(const json& d, const std::string& name, int frame) {
  int n = 0;
  for (const json& r : d["sounds"]) n += r["name"] == name && r["frame"].get<int>() >= frame;
  return n;
}

TEST(HoldsUp, TheWarlordKeepsFightingAPlayerAboveTheCornerPillar) {
  const ProbeDir p = played("warlord-corner.txt");
  const json half = p.dump("half.json"), minute = p.dump("minute.json");
  ASSERT_EQ(minute["state"], "play");
  EXPECT_GE(heard(minute, "slash") + heard(minute, "bossgun"), 5) << "its blows and shots in the second half minute";
  EXPECT_LT(minute["player"]["hp"].get<double>(), half["player"]["hp"].get<double>() - 100);
  EXPECT_LT(distance(minute, 0), 2.35) << "it stands within its sword's reach";
}

TEST(HoldsUp, ASkullSeeingThePlayerThroughADoorwayComesThroughAndStrikes) {
  const ProbeDir p = played("doorway.txt");
  const json minute = p.dump("minute.json");
  EXPECT_GE(heard(minute, "punch"), 10);
  EXPECT_LT(minute["player"]["hp"].get<double>(), 100000 - 50);
  EXPECT_LT(distance(minute, 11), 1.5);
}

TEST(HoldsUp, TwoZombiesArrivingAtOneDoorBothComeThrough) {
  const ProbeDir p = played("door-pair.txt");
  for (const char* when : {"half.json", "minute.json"}) {
    SCOPED_TRACE(when);
    const json d = p.dump(when);
    for (int i : {2, 7}) {
      EXPECT_LT(d["enemies"][i]["x"].get<double>(), 12) << i << " is through the door (12, 3)";
      EXPECT_LT(distance(d, i), 4) << i;
    }
  }
}

TEST(HoldsUp, AZombiesShotsStrikeAStillPlayerAtTwentyFramesPerSecond) {
  const ProbeDir p = played("zombie-20fps.txt", "--sim-only --fps 20");
  const json d = p.dump("volleys.json");
  const int shots = heard(d, "zshot"), hits = heard(d, "hurt");
  EXPECT_GE(shots, 30);
  EXPECT_GE(hits, shots - 1) << "the last shot may still be in flight";
  EXPECT_NEAR(distance(d, 0), 3, 1e-9) << "it kept its distance";
}

TEST(HoldsUp, TenSecondsOfPlasmaFireSpendAHundredCells) {
  const ProbeDir p = played("plasma.txt");
  const json d = p.dump("spent.json");
  EXPECT_EQ(d["player"]["weapon"], 5);
  EXPECT_EQ(d["player"]["ammo"]["cel"], 400);
}

TEST(HoldsUp, NoSightThroughTheDiagonalGapThatNoShotPasses) {
  const ProbeDir p = played("diagonal-gap.txt");
  const json looked = p.dump("looked.json");
  EXPECT_FALSE(looked["enemies"][1]["awake"]) << "the Diablillo did not see the player through the gap";
  EXPECT_EQ(heardFrom(looked, "wake", 2), 0);
  const json shot = p.dump("shot.json");
  EXPECT_EQ(heard(shot, "pistol"), 1);
  EXPECT_EQ(shot["enemies"][1]["hp"], 40) << "the player's shot at it met the wall";
  EXPECT_FALSE(shot["enemies"][1]["awake"]) << "nor did it hear it: 7.1 away, out of sight";
}

} // namespace
