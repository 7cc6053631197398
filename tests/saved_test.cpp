// What a run keeps for the next: the progress never goes down or over what it cannot read, and
// the options come back as they were left.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "ui/menu.h"
#include "ui/saved.h"
#include "ui/states.h"

namespace {

const std::string kProgress(sim::kProgressKey), kOptions(ui::kOptionsKey);

// A level is cleared while the store holds `stored` (nothing, a value, or an unreadable store):
// what the store holds afterwards and what the game believes.
TEST(SavedProgress, ASaveKeepsTheLargerCountAndNeverWritesOverWhatItCannotRead) {
  // Each row gives the store at the save, whether it fails, the level cleared, then the store
  // afterwards, the unlocked count and whether one message was said. The count saved is the larger
  // of level + 2 and what is stored: clearing level 2 over "1" writes "4", and level 0 over "4"
  // keeps "4".
  struct Case {
    const char* what;
    std::optional<std::string> stored; // at the save
    bool fails;                        // the store cannot be read at all
    int level;                         // cleared, from 0
    std::optional<std::string> after;
    int unlocked;
    bool told;
  } cases[] = {
      {"nothing stored", std::nullopt, false, 0, "2", 2, false},
      {"a lower count", "1", false, 2, "4", 4, false},
      {"a higher count, written by another run meanwhile", "4", false, 0, "4", 4, false},
      {"a count read leniently", "3 niveles", false, 3, "5", 5, false},
      {"blank: nothing to lose", " \n", false, 0, "2", 2, false},
      {"garbage",
       "\x7f"
       "ELF",
       false, 4,
       "\x7f"
       "ELF",
       5, true},
      {"an unreadable store", std::nullopt, true, 1, std::nullopt, 3, true},
  };
  for (const Case& c : cases) {
    BootedGame b;
    ui::startLevel(b.g, c.level);
    // The store is filled only after the level has started, so `stored` is what the save meets, as
    // if another run had written it meanwhile.
    if (c.stored) b.platform.store[kProgress] = *c.stored;
    b.platform.storeFails = c.fails;
    ui::levelComplete(b.g);
    // Cleared again so that only the save ran against a failing store.
    b.platform.storeFails = false;
    EXPECT_EQ(b.platform.stored(kProgress), c.after) << c.what;
    EXPECT_EQ(b.g.unlocked, c.unlocked) << c.what;
    EXPECT_EQ(b.platform.told.size(), c.told ? 1u : 0u) << c.what;
  }
}

// Progress with no number at boot: unlocked stays 1, one message is said, and the two clears after
// it neither write over the text nor say it again.
TEST(SavedProgress, WhatCannotBeReadAtStartIsToldOnceAndKept) {
  sim::MemoryPlatform p;
  p.store[kProgress] = "cuatro";
  sim::Game g;
  sim::initGame(g, p, 1);
  sim::boot(g);
  EXPECT_EQ(g.unlocked, 1) << "plays with what it has";
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0], "The saved progress in volkrane.nivel holds no level number. It is left as it is, and this run "
                       "saves no progress over it.");
  for (int level : {0, 1}) {
    ui::startLevel(g, level);
    ui::levelComplete(g);
  }
  EXPECT_EQ(p.stored(kProgress), "cuatro");
  EXPECT_EQ(p.told.size(), 1u) << "said once a run";
}

// vol is written with one decimal, sens as a whole number and inv as true or false, and parsing
// that text gives the same settings back.
TEST(SavedSettings, TheFileRoundTripsAndReadsWhatItUnderstands) {
  const sim::Settings set{0.3, 9, true};
  EXPECT_EQ(ui::settingsText(set), "vol=0.3\nsens=9\ninv=true\n");
  EXPECT_EQ(ui::parseSettings(ui::settingsText(set)).settings, set);
  EXPECT_EQ(ui::settingsText({1.0, 1, false}), "vol=1.0\nsens=1\ninv=false\n");
  EXPECT_EQ(ui::settingsText({0.0, 10, false}), "vol=0.0\nsens=10\ninv=false\n");

  struct Case {
    const char* text;
    sim::Settings want;
    std::optional<int> faultLine;
  } cases[] = {
      {"", {}, std::nullopt},
      {"# hand-edited\r\n  sens = 7 \r\n\r\nvol=1\r\n", {1.0, 7, false}, std::nullopt},
      {"vol=0.75\n", {0.8, 5, false}, std::nullopt}, // to the menu's tenths
      {"vol=2\nsens=3\n", {0.8, 3, false}, 1},
      {"vol=-0.1\n", {}, 1},
      {"vol=nan\n", {}, 1},
      {"sens=0\n", {}, 1},
      {"sens=4.5\n", {}, 1},
      {"sens=11\ninv=true\n", {0.8, 5, true}, 1},
      {"inv=yes\n", {}, 1},
      {"inv=true\nvolumen=3\n", {0.8, 5, true}, 2},
      {"\x01\x02\x03garbage", {}, 1},
  };
  for (const Case& c : cases) {
    const ui::ParsedSettings p = ui::parseSettings(c.text);
    EXPECT_EQ(p.settings, c.want) << c.text;
    // Only the fault's line number, its first, is compared.
    EXPECT_EQ(p.fault ? std::optional(p.fault->first) : std::nullopt, c.faultLine) << c.text;
  }
}

// The options screen's steps are saved as they are made; the next start reads them back.
TEST(SavedSettings, ChangedOptionsAreSavedAtOnceAndReadAtStart) {
  BootedGame b;
  ui::go(b.g, ui::Screen::options);
  // From the default 0.8, one step down gives 0.7, written at once.
  ui::adjust(b.g, -1); // Volumen 70%
  EXPECT_EQ(b.platform.stored(kOptions), "vol=0.7\nsens=5\ninv=false\n");
  ui::moveSel(b.g, 1);
  ui::adjust(b.g, 1); // Sensibilidad 6
  ui::moveSel(b.g, 1);
  ui::activate(b.g); // Invertir ratón: sí
  EXPECT_EQ(b.platform.stored(kOptions), "vol=0.7\nsens=6\ninv=true\n");

  // Erasing the key shows whether a step writes: the presses from 6 reach 10 and write again, and
  // a press at 10 writes nothing.
  b.platform.store.erase(kOptions);
  ui::moveSel(b.g, -1);
  for (int i = 0; i < 9; ++i) ui::adjust(b.g, 1); // held at 10: one save, then no change
  EXPECT_EQ(b.platform.stored(kOptions), "vol=0.7\nsens=10\ninv=true\n");
  b.platform.store.erase(kOptions);
  ui::adjust(b.g, 1);
  EXPECT_EQ(b.platform.stored(kOptions), std::nullopt) << "nothing changed, nothing written";

  sim::Game next;
  sim::initGame(next, b.platform, 2);
  // Filled between initGame and boot, so boot is what reads it; the options screen's labels then
  // show the loaded values.
  b.platform.store[kOptions] = "vol=0.7\nsens=10\ninv=true\n";
  sim::boot(next);
  EXPECT_EQ(next.settings, (sim::Settings{0.7, 10, true}));
  ui::go(next, ui::Screen::options);
  EXPECT_EQ(next.menu.view.items[0], "Volumen 70%");
  EXPECT_EQ(next.menu.view.items[2], "Invertir ratón: sí");
}

// A line out of range and a failing store both leave every option at its default and end with one
// message; with the failing store the progress cannot be read either, so unlocked falls back to 1.
TEST(SavedSettings, ABadOrUnreadableFileGivesTheDefaultsAndOneLine) {
  struct Case {
    std::optional<std::string> text;
    const char* told;
  } cases[] = {
      {"sens=99\n", "The options in volkrane.opciones are not all understood (line 1: \"sens=99\"); those not "
                    "understood start at their defaults."},
      {std::nullopt, "The options in volkrane.opciones cannot be read: the store fails. They start at their defaults."},
  };
  for (const Case& c : cases) {
    sim::MemoryPlatform p;
    p.store[kProgress] = "3";
    if (c.text) p.store[kOptions] = *c.text;
    p.storeFails = !c.text;
    sim::Game g;
    sim::initGame(g, p, 1);
    sim::boot(g);
    EXPECT_EQ(g.settings, sim::Settings{});
    ASSERT_FALSE(p.told.empty());
    EXPECT_EQ(p.told.back(), c.told);
    EXPECT_EQ(g.unlocked, c.text ? 3 : 1) << "the progress beside it is read as ever";
  }
}

} // namespace
