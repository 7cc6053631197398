/*
 * Tests the reader-facing view of the menu, built by ui::accessibleMenu, and the requests that
 * come back through ui::onReaderRequest. Each case starts from a fresh BootedGame, takes it to a
 * screen, and compares the head, text, logo, entry labels, details, selection and boxes. The
 * request tests check that a request acts only on the screen it names and only within the entry
 * range. They also check which menu sounds such a request asks for.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "ui/accessible_menu.h"
#include "ui/input.h"
#include "ui/menu.h"
#include "ui/states.h"

using Labels = std::vector<std::string>;

static Labels labelsOf(const ui::AccessibleMenu& a) {
  Labels out;
  for (const ui::AccessibleEntry& e : a.entries) out.push_back(e.label);
  return out;
}

// Counts how many queued sound requests have the given name.
static int sounds(const sim::Game& g, std::string_view name) {
  int n = 0;
  for (const audio::SoundRequest& r : g.sounds) n += r.name == name;
  return n;
}

// The layout's answer for the entries' boxes: entry i at (100 + i, 200 + 50 i), 300 x 40.
static std::vector<std::array<double, 4>> steppedBoxes(const sim::Game& g) {
  std::vector<std::array<double, 4>> boxes;
  // Stands in for the layout callback. For entry 2 it gives (102, 300, 300, 40), as checked below.
  for (size_t i = 0; i < g.menu.view.items.size(); ++i) boxes.push_back({100.0 + i, 200.0 + 50 * i, 300, 40});
  return boxes;
}

TEST(AccessibleMenu, SaysEachScreensHeadTextLogoAndEntries) {
  struct Case {
    const char* name;
    std::function<void(sim::Game&)> reach;
    bool shown, logo;
    std::string head, text;
    Labels labels;
    bool stats = false; // the statistics line under the head
    Labels rows = {};   // then these
  };
  // The pause screen's text is the first level's intro.
  const std::string intro1(data::LEVELS[0].intro);
  const Case cases[] = {
      {"title", [](sim::Game&) {}, true, true, "", "", {"Nueva partida", "Opciones", "Controles"}},
      {"play", [](sim::Game& g) { ui::startLevel(g, 0); }, false, false, "", "", {}},
      {"pause",
       [](sim::Game& g) {
         ui::startLevel(g, 0);
         ui::pause(g);
       },
       true,
       false,
       "Pausa",
       intro1,
       {"Continuar", "Reiniciar nivel", "Opciones", "Controles", "Salir al menú"}},
      {"options, a head alone",
       [](sim::Game& g) { ui::go(g, ui::Screen::options); },
       true,
       false,
       "Opciones",
       "",
       {"Volumen 80%", "Sensibilidad 5", "Invertir ratón: no", "Volver"}},
      {"death on the last level",
       [](sim::Game& g) {
         ui::startLevel(g, 4);
         ui::endGame(g);
       },
       true,
       false,
       "Has caído",
       "El Señor de la Guerra limpia su espada en tu capa.",
       {"Reintentar nivel", "Menú principal"},
       true},
      {"controls, the table's rows",
       [](sim::Game& g) { ui::go(g, ui::Screen::controls); },
       true,
       false,
       "Controles",
       "",
       {"Volver"},
       false,
       {"WASD: moverte (Shift para correr)", "Ratón: apuntar, clic para disparar", "Espacio: también dispara",
        "1 a 7: cambiar de arma (o rueda)", "← →: girar con el teclado", "P / Esc: pausa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootedGame b;
    c.reach(b.g);
    const ui::AccessibleMenu a = ui::accessibleMenu(b.g);
    EXPECT_EQ(a.shown, c.shown);
    EXPECT_EQ(a.logo, c.logo);
    EXPECT_EQ(a.head, c.head);
    EXPECT_EQ(a.text, c.text);
    EXPECT_EQ(labelsOf(a), c.labels);
    Labels details = c.rows;
    // The death screen's details begin with the game's last statistics line, then any rows.
    if (c.stats) details.insert(details.begin(), b.g.lastStats);
    EXPECT_EQ(a.details, details);
    // The selection is 0 on any shown screen and -1 while the menu is hidden in play.
    EXPECT_EQ(a.selected, c.shown ? 0 : -1);
    if (c.shown) EXPECT_EQ(a.screen, b.g.menu.screen);
  }
}

TEST(AccessibleMenu, FollowsTheSelectionAndTheOptionsValues) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::go(g, ui::Screen::options);
  // Moves to the mouse-invert entry; adjusting it turns "no" to "sí" while the selection stays at
  // 2.
  ui::moveSel(g, 2);
  ui::adjust(g, 1);
  ui::AccessibleMenu a = ui::accessibleMenu(g);
  EXPECT_EQ(a.selected, 2);
  EXPECT_EQ(labelsOf(a), (Labels{"Volumen 80%", "Sensibilidad 5", "Invertir ratón: sí", "Volver"}));
  ui::moveSel(g, -2);
  // Back on volume, activating it steps 80% up to 90%.
  ui::activate(g);
  a = ui::accessibleMenu(g);
  EXPECT_EQ(a.selected, 0);
  EXPECT_EQ(a.entries[0].label, "Volumen 90%");
}

TEST(AccessibleMenu, EntriesStandInTheLayoutsBoxes) {
  BootedGame b;
  sim::Game& g = b.g;
  // With no entryBoxes callback, every entry's box is the default EntryBox.
  EXPECT_EQ(ui::accessibleMenu(g).entries.at(1).box, ui::EntryBox{}) << "no layout, no box";
  g.ui.entryBoxes = steppedBoxes;
  const ui::AccessibleMenu a = ui::accessibleMenu(g);
  ASSERT_EQ(a.entries.size(), 3u);
  EXPECT_EQ(a.entries[0].box, (ui::EntryBox{100, 200, 300, 40}));
  EXPECT_EQ(a.entries[2].box, (ui::EntryBox{102, 300, 300, 40}));
}

TEST(AccessibleMenu, ReaderRequestsActAsThePointerOnTheScreenTheyWereMadeOn) {
  using ui::ReaderAsk;
  using ui::Screen;
  struct Case {
    const char* name;
    ui::ReaderRequest request;
    Screen screen; // where the menu is after it
    int sel;
    int mmove, msel;
  };
  // A request naming another screen than the current one does nothing, and so does an index
  // outside 0 to 2 on the main menu. Selecting a new entry plays mmove once. Re-selecting the
  // selected one plays no sound. Choosing entry 1 on the main menu opens Options with msel.
  const Case cases[] = {
      {"select another entry", {ReaderAsk::select, Screen::main, 2}, Screen::main, 2, 1, 0},
      {"select the selected one", {ReaderAsk::select, Screen::main, 0}, Screen::main, 0, 0, 0},
      {"select on a screen gone since", {ReaderAsk::select, Screen::options, 2}, Screen::main, 0, 0, 0},
      {"select past the last entry", {ReaderAsk::select, Screen::main, 3}, Screen::main, 0, 0, 0},
      {"select before the first", {ReaderAsk::select, Screen::main, -1}, Screen::main, 0, 0, 0},
      {"choose an entry", {ReaderAsk::choose, Screen::main, 1}, Screen::options, 0, 0, 1},
      {"choose on a screen gone since", {ReaderAsk::choose, Screen::pause, 1}, Screen::main, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootedGame b;
    sim::Game& g = b.g;
    // Booting queues sounds of its own, so they are dropped to count only the request's.
    g.sounds.clear();
    ui::onReaderRequest(g, c.request);
    EXPECT_EQ(g.menu.screen, c.screen);
    EXPECT_EQ(g.menu.sel, c.sel);
    EXPECT_EQ(g.menu.view.sel, c.sel) << "the shown menu follows";
    EXPECT_EQ(sounds(g, "mmove"), c.mmove);
    EXPECT_EQ(sounds(g, "msel"), c.msel);
  }
}

TEST(AccessibleMenu, ChoosingAnOptionStepsItAndChoosingInPlayDoesNothing) {
  BootedGame b;
  sim::Game& g = b.g;
  ui::go(g, ui::Screen::options);
  // Choosing the sensitivity entry steps it from 5 to 6, and it also moves the selection to that
  // entry.
  ui::onReaderRequest(g, {ui::ReaderAsk::choose, ui::Screen::options, 1});
  EXPECT_EQ(g.settings.sens, 6);
  EXPECT_EQ(ui::accessibleMenu(g).entries[1].label, "Sensibilidad 6");
  EXPECT_EQ(ui::accessibleMenu(g).selected, 1);

  ui::startLevel(g, 0);
  // In play the menu is closed, so even a request naming the main screen leaves the game in Play.
  ui::onReaderRequest(g, {ui::ReaderAsk::choose, ui::Screen::main, 0});
  EXPECT_EQ(g.state, sim::State::Play);
  EXPECT_FALSE(g.menu.open);
}
