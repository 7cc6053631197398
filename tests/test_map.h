// A small hand-drawn map for rule tests, owning its rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/geometry.h"

struct TestMap {
  std::vector<std::string> rows;
  std::vector<std::string_view> views;
  sim::CurrentMap map;

  explicit TestMap(std::vector<std::string> r) : rows(std::move(r)) {
    for (const std::string& s : rows) views.emplace_back(s);
    map.MAP = views;
    map.MW = static_cast<int>(rows[0].size());
    map.MH = static_cast<int>(rows.size());
  }
  TestMap(const TestMap&) = delete;
};

// The map of level index i as the game sees it after building that level.
inline sim::CurrentMap levelMap(int i) {
  sim::CurrentMap m;
  m.MAP = data::LEVELS[i].map;
  m.MW = static_cast<int>(data::LEVELS[i].map[0].size());
  m.MH = static_cast<int>(data::LEVELS[i].map.size());
  m.WALL_H = data::wallHeightOf(data::LEVELS[i]);
  m.curLevel = i;
  return m;
}
