/*
 * Tests drive the menu through the ui functions on a game built by BootedGame. They check the
 * rendered view (head, items, stats, panel rows), the selection and scroll, the game state and
 * level, and the sounds queued in g.sounds. Most tests first change the game with a call such as
 * startLevel, pause, endGame or levelComplete, then act with moveSel and activate or menuKey, then
 * compare the view. Timing comes from b.platform.clockMs, which the tests set directly before the
 * calls that read it. TallLevels swaps in a layout callback with known entry positions so the
 * scroll arithmetic can be checked in pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/states.h"

using Labels = std::vector<std::string>;

// Adds 1 for each queued request with the given name, since the bool converts to 0 or 1. Tests
// clear g.sounds beforehand so only the calls under test are counted.
static int count(const sim::Game& g, std::string_view name) {
  int n = 0;
  for (const audio::SoundRequest& r : g.sounds) n += r.name == name;
  return n;
}

// With nothing stored, the title shows three entries, no header lines and no level choice.
TEST(Menu, TitleWithEmptyStorageHasNoLevelChoice) {
  BootedGame b;
  EXPECT_TRUE(b.g.menu.open);
  EXPECT_EQ(b.g.menu.screen, ui::Screen::main);
  EXPECT_TRUE(b.g.menu.view.head.empty());
  EXPECT_FALSE(b.g.menu.view.compact);
  EXPECT_EQ(b.g.menu.view.items, (Labels{"Nueva partida", "Opciones", "Controles"}));
}

// levelComplete on index 0 stores "2" under the progress key. toTitle then rebuilds the title with
// "Elegir nivel" as entry 1, so moveSel(1) and activate reach the level screen: two unlocked
// levels plus "Volver". Picking entry 1 starts level index 1 and closes the menu.
TEST(Menu, ClearingLevelOneUnlocksTheLevelChoice) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0);
  ui::levelComplete(g);
  EXPECT_EQ(b.platform.stored(sim::kProgressKey), "2");
  ui::toTitle(g);
  ASSERT_EQ(g.menu.view.items, (Labels{"Nueva partida", "Elegir nivel", "Opciones", "Controles"}));
  ui::moveSel(g, 1);
  ui::activate(g);
  EXPECT_EQ(g.menu.screen, ui::Screen::levels);
  EXPECT_EQ(g.menu.view.items,
            (Labels{"1 " + std::string(data::LEVELS[0].name), "2 " + std::string(data::LEVELS[1].name), "Volver"}));
  ui::moveSel(g, 1);
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 1);
  EXPECT_FALSE(g.menu.open);
}

// The title has three entries, so -1 from 0 wraps to 2 and +1 from 2 wraps to 0. view.sel mirrors
// menu.sel, and each move queues one "mmove".
TEST(Menu, SelectionWrapsBothWaysWithASound) {
  BootedGame b;
  sim::Game& g = b.g;
  g.sounds.clear();
  ui::moveSel(g, -1);
  EXPECT_EQ(g.menu.sel, 2) << "up on the first selects the last";
  EXPECT_EQ(g.menu.view.sel, 2);
  ui::moveSel(g, 1);
  EXPECT_EQ(g.menu.sel, 0) << "down on the last selects the first";
  EXPECT_EQ(count(g, "mmove"), 2);
}

// menuKey returns true for a key it handles; Enter activates the first entry with one "msel",
// starting level index 0 and closing the menu.
TEST(Menu, EnterOnNewGameStartsLevelOne) {
  BootedGame b;
  sim::Game& g = b.g;
  g.sounds.clear();
  EXPECT_TRUE(ui::menuKey(g, "Enter"));
  EXPECT_EQ(count(g, "msel"), 1);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 0);
  EXPECT_FALSE(g.menu.open);
}

// Settings are assigned after go(), so renderMenu is called to rebuild the labels from them. Each
// case selects an entry and sends one key. Left and right clamp at the limits, while Enter or
// Space on a number wraps from the top to the bottom (100% to 0%, 10 to 1); on the toggle each key
// flips it. Volume traced: 100 held, Enter gives 0, left held at 0, KeyD gives 10%.
TEST(Menu, OptionsAdjustWithinTheirLimits) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::go(g, ui::Screen::options);
  g.settings = {1.0, 10, false};
  ui::renderMenu(g);
  EXPECT_EQ(g.menu.view.items, (Labels{"Volumen 100%", "Sensibilidad 10", "Invertir ratón: no", "Volver"}));
  struct Case {
    int sel;
    std::string key;
    std::string label;
  };
  // clang-format off
  const Case cases[] = {
      {0, "ArrowRight", "Volumen 100%"},       // held at the top
      {0, "Enter",      "Volumen 0%"},         // choosing wraps
      {0, "ArrowLeft",  "Volumen 0%"},         // held at the bottom
      {0, "KeyD",       "Volumen 10%"},
      {1, "KeyD",       "Sensibilidad 10"},
      {1, "Space",      "Sensibilidad 1"},
      {1, "ArrowLeft",  "Sensibilidad 1"},
      {1, "ArrowRight", "Sensibilidad 2"},
      {2, "ArrowLeft",  "Invertir ratón: sí"},
      {2, "ArrowRight", "Invertir ratón: no"},
      {2, "Enter",      "Invertir ratón: sí"},
  };
  // clang-format on
  for (const Case& c : cases) {
    g.menu.sel = c.sel;
    ui::menuKey(g, c.key);
    EXPECT_EQ(g.menu.view.items[c.sel], c.label) << c.key << " on entry " << c.sel;
  }
  // The cases leave volume one step above zero, sensitivity one step above its minimum and
  // inversion on.
  EXPECT_DOUBLE_EQ(g.settings.vol, 0.1);
  EXPECT_EQ(g.settings.sens, 2);
  EXPECT_TRUE(g.settings.inv);
}

// The title's selected entry takes no adjustment, so both directions leave settings, screen and
// sound queue unchanged.
TEST(Menu, AdjustOnAPlainEntryDoesNothingSilently) {
  BootedGame b;
  sim::Game& g = b.g;
  g.sounds.clear();
  const sim::Settings before = g.settings;
  ui::adjust(g, 1);
  ui::adjust(g, -1);
  EXPECT_TRUE(g.sounds.empty());
  EXPECT_EQ(g.settings.vol, before.vol);
  EXPECT_EQ(g.menu.screen, ui::Screen::main);
}

// Pause opens at 1000 ms. A back key at 1299 is ignored (menuKey false, still paused); at exactly
// 1300 it resumes play silently and closes the menu. The pause head puts the level's intro under
// "Pausa".
TEST(Menu, GoingBackKeysWaitThreeHundredMs) {
  for (std::string key : {"Escape", "Backspace", "KeyP"}) {
    BootedGame b;
    sim::Game& g = b.g;
    ui::startLevel(g, 0);
    b.platform.clockMs = 1000;
    ui::pause(g);
    ASSERT_EQ(g.menu.screen, ui::Screen::pause);
    EXPECT_EQ(g.menu.view.head, (Labels{"Pausa", std::string(data::LEVELS[0].intro)}));
    b.platform.clockMs = 1299;
    EXPECT_FALSE(ui::menuKey(g, key)) << key;
    EXPECT_EQ(g.state, sim::State::Pause) << key;
    b.platform.clockMs = 1300;
    g.sounds.clear();
    EXPECT_TRUE(ui::menuKey(g, key)) << key;
    EXPECT_EQ(g.state, sim::State::Play) << key;
    EXPECT_FALSE(g.menu.open) << key;
    EXPECT_TRUE(g.sounds.empty()) << key << " resumes without a sound";
  }
}

TEST(Menu, EscapeReturnsToTheScreenThatOpenedTheMenu) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0);
  ui::pause(g);
  // Advancing 500 ms gets past the back-key delay before options is opened from pause entry 2.
  b.platform.clockMs += 500;
  ui::moveSel(g, 2);
  ui::activate(g);
  ASSERT_EQ(g.menu.screen, ui::Screen::options);
  g.sounds.clear();
  // Escape on options goes back to pause, the screen it was opened from, with the selection reset
  // to 0 and one "msel".
  EXPECT_TRUE(ui::menuKey(g, "Escape"));
  EXPECT_EQ(g.menu.screen, ui::Screen::pause);
  EXPECT_EQ(g.menu.sel, 0);
  EXPECT_EQ(g.menu.view.items[0], "Continuar");
  EXPECT_EQ(count(g, "msel"), 1);

  // With three levels unlocked, Escape on the level choice is reported as handled yet changes
  // nothing, while the unbound KeyQ is reported unhandled.
  g.unlocked = 3;
  ui::toTitle(g);
  b.platform.clockMs += 500;
  ui::go(g, ui::Screen::levels);
  EXPECT_TRUE(ui::menuKey(g, "Escape"));
  EXPECT_EQ(g.menu.screen, ui::Screen::levels) << "Escape does nothing on the level choice";
  EXPECT_FALSE(ui::menuKey(g, "KeyQ"));
}

// Activating "Continuar" resumes the same level without rebuilding it, so the player's x set
// before pausing survives.
TEST(Menu, PauseContinueResumesWhereThePlayerStood) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 2);
  g.world.player.x = 7.25;
  ui::pause(g);
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 2);
  EXPECT_DOUBLE_EQ(g.world.player.x, 7.25);
}

// The dead screen shows kills as "3 de 15" and 9.5 s elapsed as "0:09". Retry restarts the same
// level with currentKit equal to levelStart captured on entry, so the weapons and ammo gained
// since are dropped.
TEST(Menu, DeadRetryRestoresTheKitTheLevelWasEnteredWith) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 1);
  const sim::Kit entered = g.world.levelStart;
  g.world.player.owned = {true, true, true, true, true, true, true};
  g.world.player.ammo.cel = 99;
  g.world.kills = 3;
  g.world.totalEnemies = 15;
  g.world.elapsed = 9.5;
  ui::endGame(g);
  ASSERT_EQ(g.menu.screen, ui::Screen::dead);
  EXPECT_EQ(g.menu.view.head[1], "Los demonios se reparten lo que queda de ti.");
  EXPECT_EQ(g.menu.view.stats, "Demonios 3 de 15    Tiempo 0:09");
  EXPECT_EQ(g.menu.view.items, (Labels{"Reintentar nivel", "Menú principal"}));
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 1);
  EXPECT_EQ(sim::currentKit(g.world.player), entered);
}

// Level index 4 leads to the win screen when completed (see below); its death line differs from
// the one shown on level 1.
TEST(Menu, DeathOnTheLastLevelHasItsOwnLine) {
  BootedGame b;
  ui::startLevel(b.g, 4);
  ui::endGame(b.g);
  EXPECT_EQ(b.g.menu.view.head[1], "El Señor de la Guerra limpia su espada en tu capa.");
}

// The next screen counts levels from 1 ("Nivel 4 superado", "Ir al nivel 5"). Continuing starts
// index 4 with levelStart equal to the kit held at completion, including the hp and weapon set
// just before.
TEST(Menu, NextLevelCarriesTheKit) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 3);
  g.world.player.hp = 42;
  g.world.player.owned[5] = true;
  const sim::Kit carried = sim::currentKit(g.world.player);
  ui::levelComplete(g);
  ASSERT_EQ(g.menu.screen, ui::Screen::next);
  EXPECT_EQ(g.menu.view.head,
            (Labels{"Nivel 4 superado", "Se oyen pasos de acero en la fortaleza. Te está esperando."}));
  EXPECT_TRUE(g.menu.view.stats.has_value());
  EXPECT_EQ(g.menu.view.items, (Labels{"Ir al nivel 5", "Menú principal"}));
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 4);
  EXPECT_EQ(g.world.levelStart, carried);
}

// Completing index 4 opens the win screen. Playing again starts index 0 with kitFor(0), not the
// carried kit.
TEST(Menu, WinPlaysAgainFromLevelOne) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 4);
  ui::levelComplete(g);
  ASSERT_EQ(g.menu.screen, ui::Screen::win);
  EXPECT_EQ(g.menu.view.items, (Labels{"Jugar otra vez", "Menú principal"}));
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_EQ(g.map.curLevel, 0);
  EXPECT_EQ(g.world.levelStart, sim::kitFor(0));
}

// From the dead screen, entry 1 returns to the title: menu state, level index 0, and both screen
// and baseScreen set to main.
TEST(Menu, MainMenuEntryReturnsToTheTitle) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 2);
  ui::endGame(g);
  ui::moveSel(g, 1);
  ui::activate(g);
  EXPECT_EQ(g.state, sim::State::Menu);
  EXPECT_EQ(g.map.curLevel, 0);
  EXPECT_EQ(g.menu.screen, ui::Screen::main);
  EXPECT_EQ(g.menu.baseScreen, ui::Screen::main);
  EXPECT_TRUE(g.menu.open);
}

// Opening a menu clears held keys, firing and both stick axes, so nothing stays pressed when play
// resumes.
TEST(Menu, OpeningDropsEveryHeldControl) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::startLevel(g, 0);
  g.controls.keys["KeyW"] = true;
  g.controls.firing = true;
  g.controls.joyX = 0.5;
  g.controls.joyY = -1;
  g.controls.lookX = -0.3;
  g.controls.lookY = 1;
  ui::openMenu(g, ui::Screen::pause);
  EXPECT_FALSE(g.controls.keys["KeyW"]);
  EXPECT_FALSE(g.controls.firing);
  EXPECT_EQ(g.controls.joyX, 0);
  EXPECT_EQ(g.controls.joyY, 0);
  EXPECT_EQ(g.controls.lookX, 0);
  EXPECT_EQ(g.controls.lookY, 0);
}

// Row count follows platform.touch at render time: six rows without touch, four with it.
TEST(Menu, ControlsScreenShowsTheTableForTheDevice) {
  BootedGame b;
  ui::go(b.g, ui::Screen::controls);
  EXPECT_TRUE(b.g.menu.view.panel);
  EXPECT_EQ(b.g.menu.view.panelRows.size(), 6u);
  b.platform.touch = true;
  ui::renderMenu(b.g);
  EXPECT_EQ(b.g.menu.view.panelRows.size(), 4u);
}

// The six pad rows appear under the device rows as soon as a pad connects, stay while one of two
// pads remains, and go when none is left; the screen stays on controls throughout.
TEST(Menu, ControlsScreenListsTheGamepadWhileOneIsConnected) {
  using Rows = std::vector<std::pair<std::string_view, std::string_view>>;
  const Rows pad = {{"Stick izquierdo", "moverte"}, {"Stick derecho", "mirar"}, {"Gatillo derecho", "disparar"},
                    {"LB / RB", "cambiar de arma"}, {"Start", "pausa"},         {"A / B", "aceptar / volver"}};
  for (const bool touch : {false, true}) {
    BootedGame b;
    b.platform.touch = touch;
    ui::go(b.g, ui::Screen::controls);
    // Copies the rendered rows into plain key/description pairs so whole lists can be compared.
    const auto shown = [&] {
      Rows rows;
      for (const ui::ControlsRow& r : b.g.menu.view.panelRows) rows.emplace_back(r.key, r.what);
      return rows;
    };
    const Rows device = shown();
    ASSERT_EQ(device.size(), touch ? 4u : 6u);
    ui::onPadAdded(b.g);
    Rows withPad = device;
    withPad.insert(withPad.end(), pad.begin(), pad.end());
    EXPECT_EQ(shown(), withPad) << "touch " << touch << ": shown at once, under the device's rows";
    ui::onPadAdded(b.g);
    ui::onPadRemoved(b.g);
    EXPECT_EQ(shown(), withPad) << "while one is left";
    ui::onPadRemoved(b.g);
    EXPECT_EQ(shown(), device);
    EXPECT_EQ(b.g.menu.screen, ui::Screen::controls);
  }
}

// skullF starts at 0 and flips every 260 ms of clock given to runTimers: still 0 at 259, then 1,
// 0, 1 at 260, 520 and 780.
TEST(Menu, SkullBlinksEvery260MsFromBootOn) {
  BootedGame b;
  sim::Game& g = b.g;
  EXPECT_EQ(g.menu.skullF, 0);
  sim::runTimers(g, 259);
  EXPECT_EQ(g.menu.skullF, 0);
  for (int k = 1; k <= 3; ++k) {
    b.platform.clockMs = 260.0 * k;
    sim::runTimers(g, b.platform.clockMs);
    EXPECT_EQ(g.menu.skullF, k % 2);
  }
  // In play too, and a stalled clock costs one flip, not a burst of them.
  ui::startLevel(g, 0);
  // After a 2000 ms stall, one flip (1 to 0) happens and the 260 ms period restarts from that run,
  // so 259 ms later it holds and at 260 it flips.
  b.platform.clockMs = 260 * 3 + 2000;
  sim::runTimers(g, b.platform.clockMs);
  EXPECT_EQ(g.menu.skullF, 0);
  sim::runTimers(g, b.platform.clockMs + 259);
  EXPECT_EQ(g.menu.skullF, 0);
  sim::runTimers(g, b.platform.clockMs + 260);
  EXPECT_EQ(g.menu.skullF, 1);
  EXPECT_TRUE(g.timers.pending.empty()) << "the blink never sits among the one-shot timers";
}

// A level choice with all five levels open, over a view from 0 to 300 px: entry i spans 100 + 60i
// to 160 + 60i (its room included), so "Volver", the sixth, ends at 460; 200 px overflow.
struct TallLevels : BootedGame {
  // menuExtent reports a view from 0 to 300 with 200 px of overflow and places entry i from
  // 100+60i to 160+60i. Five unlocked levels plus "Volver" give six entries, the last at 400 to
  // 460.
  TallLevels() {
    g.ui.menuExtent = [](const sim::Game& g) {
      ui::MenuExtent e{0, 300, 200, {}};
      for (size_t i = 0; i < g.menu.view.items.size(); ++i) e.entries.emplace_back(100 + 60.0 * i, 160 + 60.0 * i);
      return e;
    };
    g.unlocked = 5;
    ui::go(g, ui::Screen::levels);
  }
};

// Scroll moves by the least amount that shows the selection. The last entry's foot 460 less the
// 300 view gives 160. Entry 0 (100 to 160) is above a view scrolled to 160, so its head goes to
// the top: 100. Entry 1 (160 to 220) already fits in 100..400. scrollMenu clamps to 0..200, and a
// render or a new screen applies the rule again.
TEST(Menu, TheSelectedEntryIsScrolledIntoViewByTheLeastAndTheScrollKeepsWithinTheOverflow) {
  TallLevels t;
  sim::Game& g = t.g;
  ASSERT_EQ(g.menu.view.items.size(), 6u);
  EXPECT_EQ(g.menu.scroll, 0) << "the first entry is in view at the top";
  struct Step {
    const char* what;
    void (*act)(sim::Game&);
    int sel;
    double scroll;
  };
  const Step steps[] = {
      {"up wraps to \"Volver\": its foot at the view's", [](sim::Game& g) { ui::menuKey(g, "ArrowUp"); }, 5, 160},
      {"down wraps to the first: its head at the view's top", [](sim::Game& g) { ui::menuKey(g, "ArrowDown"); }, 0,
       100},
      {"the next is in view already", [](sim::Game& g) { ui::menuKey(g, "KeyS"); }, 1, 100},
      {"the pointer selecting the last", [](sim::Game& g) { ui::selectEntry(g, 5); }, 5, 160},
      {"scrolled past the end", [](sim::Game& g) { ui::scrollMenu(g, 1e4); }, 5, 200},
      {"and back past the top", [](sim::Game& g) { ui::scrollMenu(g, -1e4); }, 5, 0},
      {"the next render brings the selection back into view", ui::renderMenu, 5, 160},
      {"a new screen starts at its top", [](sim::Game& g) { ui::go(g, ui::Screen::options); }, 0, 0},
  };
  for (const Step& s : steps) {
    s.act(g);
    EXPECT_EQ(g.menu.sel, s.sel) << s.what;
    EXPECT_DOUBLE_EQ(g.menu.scroll, s.scroll) << s.what;
  }

  // A window grown since the scroll was set: the next step starts from what still overflows.
  g.menu.scroll = 900;
  // 900 lies past the 200 overflow, so it is clamped to 200 before the 50 is taken off, giving 150
  // rather than 850.
  ui::scrollMenu(g, -50);
  EXPECT_DOUBLE_EQ(g.menu.scroll, 150);
  ui::closeMenu(g);
  EXPECT_EQ(g.menu.scroll, 0) << "a hidden menu keeps no scroll";

  // An entry taller than the view shows its top.
  g.ui.menuExtent = [](const sim::Game&) { return ui::MenuExtent{0, 300, 500, {{350, 700}}}; };
  ui::openMenu(g, ui::Screen::controls);
  EXPECT_DOUBLE_EQ(g.menu.scroll, 350);
}
