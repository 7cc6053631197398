/*
 * Builds each menu screen afresh from the game state and turns it into the view that is shown. It
 * moves and chooses the selection, steps options and saves them, and scrolls the content within
 * the extent the layout reports. openMenu and go set the screen and reset the selection and
 * scroll. renderMenu then rebuilds g.menu.cur through screens, derives g.menu.view from it, and
 * brings the selection into view. menuKey sends key codes to these same steps, all sharing g.menu
 * and g.settings.
 */
#include "ui/menu.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "sim/game.h"
#include "ui/saved.h"
#include "ui/states.h"

namespace ui {

// clang-format off
static constexpr ControlsRow kTouchControls[] = {
    {"Izquierda", "arrastra para moverte"},
    {"Derecha",   "arrastra para mirar"},
    {"Fuego",     "botón grande de la derecha"},
    {"Arma",      "cambia a la siguiente arma"},
};
static constexpr ControlsRow kDeskControls[] = {
    {"WASD",    "moverte (Shift para correr)"},
    {"Ratón",   "apuntar, clic para disparar"},
    {"Espacio", "también dispara"},
    {"1 a 7",   "cambiar de arma (o rueda)"},
    {"← →",     "girar con el teclado"},
    {"P / Esc", "pausa"},
};
// Listed under either table while a game controller is connected.
static constexpr ControlsRow kPadControls[] = {
    {"Stick izquierdo", "moverte"},
    {"Stick derecho",   "mirar"},
    {"Gatillo derecho", "disparar"},
    {"LB / RB",         "cambiar de arma"},
    {"Start",           "pausa"},
    {"A / B",           "aceptar / volver"},
};
// clang-format on
static_assert(std::size(kTouchControls) == 4);
static_assert(std::size(kDeskControls) == 6);
static_assert(std::size(kPadControls) == 6);

// Joins a table and the pad rows at compile time, so that the spans controlsTable returns point
// into static arrays; the desk table gives 6 + 6 = 12 rows.
template <size_t N>
static constexpr std::array<ControlsRow, N + std::size(kPadControls)> withPad(const ControlsRow (&rows)[N]) {
  std::array<ControlsRow, N + std::size(kPadControls)> out{};
  std::copy(std::begin(rows), std::end(rows), out.begin());
  std::copy(std::begin(kPadControls), std::end(kPadControls), out.begin() + N);
  return out;
}
static constexpr auto kTouchPadControls = withPad(kTouchControls);
static constexpr auto kDeskPadControls = withPad(kDeskControls);

static constexpr double kKeyGuardMs = 300; // the key that opened a screen must not also leave it
// The period at which startSkullBlink flips skullF between 0 and 1.
static constexpr double kSkullBlinkMs = 260;

std::span<const ControlsRow> controlsTable(bool touch, bool pad) {
  // The first branch is built as a span explicitly so that both arms of the conditional have one
  // type. Touch with a pad gives 4 + 6 = 10 rows.
  if (pad) return touch ? std::span<const ControlsRow>(kTouchPadControls) : kDeskPadControls;
  if (touch) return kTouchControls;
  return kDeskControls;
}

// A plain entry: it has only act, and its empty adj is what activate and adjust use to tell it
// from an option.
static MenuItem it(std::string label, std::function<void(sim::Game&)> act) {
  return {std::move(label), std::move(act), {}};
}

// An option: it has only adj, and activate steps it instead of running an act.
static MenuItem option(std::string label, std::function<void(sim::Game&, int, bool)> adj) {
  return {std::move(label), {}, std::move(adj)};
}

// Volume is stored as a fraction and stepped in tenths: 0.7 with d = 1 becomes 0.8. At 1.0, wrap
// turns 11 into 0, while without wrap the value clamps at 1.0. The audio master is updated only
// when an audio context exists.
static void adjustVol(sim::Game& g, int d, bool wrap) {
  int v = static_cast<int>(std::lround(g.settings.vol * 10)) + d;
  if (wrap && v > 10) v = 0;
  g.settings.vol = std::clamp(v, 0, 10) / 10.0;
  if (g.actx) g.actx->setMaster(g.settings.vol);
}

// Sensitivity stays in 1 to 10. Wrap only sends a step past 10 back to 1, and a step below 1
// clamps at 1.
static void adjustSens(sim::Game& g, int d, bool wrap) {
  int v = g.settings.sens + d;
  if (wrap && v > 10) v = 1;
  g.settings.sens = std::clamp(v, 1, 10);
}

static void flipInv(sim::Game& g, int, bool) { g.settings.inv = !g.settings.inv; }

// Labels bake in the current values, for example vol 0.8 gives "Volumen 80%", so the screen must
// be rebuilt after each step to show the change.
static std::vector<MenuItem> optionItems(const sim::Game& g) {
  const sim::Settings& s = g.settings;
  return {option("Volumen " + std::to_string(std::lround(s.vol * 100)) + "%", adjustVol),
          option("Sensibilidad " + std::to_string(s.sens), adjustSens),
          option(s.inv ? "Invertir ratón: sí" : "Invertir ratón: no", flipInv), it("Volver", back)};
}

static std::vector<MenuItem> levelItems(const sim::Game& g) {
  std::vector<MenuItem> items;
  // Only unlocked levels are listed: with unlocked = 3 the screen shows entries 1 to 3 and then
  // Volver. Each lambda captures its own index by value.
  for (int i = 0; i < g.unlocked; ++i)
    items.push_back(
        it(std::to_string(i + 1) + " " + std::string(data::LEVELS[i].name), [i](sim::Game& g) { startLevel(g, i); }));
  items.push_back(it("Volver", back));
  return items;
}

// Besides the act, the entry records its target in to, marking it as one that only switches
// screens.
static void goTo(std::vector<MenuItem>& items, std::string label, Screen screen) {
  items.push_back(it(std::move(label), [screen](sim::Game& g) { go(g, screen); }));
  items.back().to = screen;
}

ScreenDef screens(sim::Game& g, Screen n) {
  // The current level as a 1-based number, for the end-screen texts.
  const int lv = g.map.curLevel + 1;
  const bool lastLevel = g.map.curLevel == data::kLevelCount - 1;
  ScreenDef s;
  if (n == Screen::main) {
    s.items.push_back(it("Nueva partida", newGame));
    // The level chooser is offered only once a second level has been unlocked.
    if (g.unlocked > 1) goTo(s.items, "Elegir nivel", Screen::levels);
    goTo(s.items, "Opciones", Screen::options);
    goTo(s.items, "Controles", Screen::controls);
  } else if (n == Screen::levels) {
    s.head = {"Elegir nivel", "Empiezas con las armas de los niveles anteriores."};
    s.items = levelItems(g);
  } else if (n == Screen::pause) {
    s.head = {"Pausa", std::string(data::LEVELS[g.map.curLevel].intro)};
    s.items = {it("Continuar", resume), it("Reiniciar nivel", retry)};
    goTo(s.items, "Opciones", Screen::options);
    goTo(s.items, "Controles", Screen::controls);
    s.items.push_back(it("Salir al menú", toTitle));
  } else if (n == Screen::dead) {
    s.head = {"Has caído", lastLevel ? "El Señor de la Guerra limpia su espada en tu capa."
                                     : "Los demonios se reparten lo que queda de ti."};
    s.stats = true;
    s.items = {it("Reintentar nivel", retry), it("Menú principal", toTitle)};
  } else if (n == Screen::next) {
    s.head = {"Nivel " + std::to_string(lv) + " superado",
              lv + 1 == data::kLevelCount ? "Se oyen pasos de acero en la fortaleza. Te está esperando."
                                          : "Algo peor te espera más abajo."};
    s.stats = true;
    s.items = {it("Ir al nivel " + std::to_string(lv + 1), nextLevel), it("Menú principal", toTitle)};
  } else if (n == Screen::win) {
    s.head = {"El Señor de la Guerra ha caído", "Su espada y su pistola ya no obedecen a nadie. La fortaleza es tuya."};
    s.stats = true;
    s.items = {it("Jugar otra vez", newGame), it("Menú principal", toTitle)};
  } else if (n == Screen::options) {
    s.head = {"Opciones"};
    s.items = optionItems(g);
  } else if (n == Screen::controls) {
    s.head = {"Controles"};
    s.panel = true;
    s.items = {it("Volver", back)};
  } else {
    // When NDEBUG disables the assert, an empty ScreenDef is returned.
    assert(!"no such screen");
  }
  return s;
}

static MenuView viewOf(const sim::Game& g, Screen n, const ScreenDef& def, int sel) {
  MenuView v;
  v.compact = n != Screen::main;
  v.head = def.head;
  // The statistics are copied from g.lastStats only for screens whose definition asks for them.
  v.stats = def.stats ? std::optional(g.lastStats) : std::nullopt;
  v.panel = def.panel;
  // The device kind and the pad count are read at every render, so connecting a pad changes the
  // table the next time the menu renders.
  v.panelRows = def.panel ? controlsTable(g.platform->touchFirst(), g.input.pads > 0) : std::span<const ControlsRow>{};
  for (const MenuItem& item : def.items) v.items.push_back(item.label);
  v.sel = sel;
  return v;
}

// Builds the view for selection 0 without storing anything in g.menu.
MenuView openingView(sim::Game& g, Screen n) { return viewOf(g, n, screens(g, n), 0); }

void renderMenu(sim::Game& g) {
  MenuState& m = g.menu;
  // The order matters: the view is built from the new cur, and revealSel comes last so that it
  // works from the selection just rendered.
  m.cur = screens(g, m.screen);
  m.view = viewOf(g, m.screen, m.cur, m.sel);
  revealSel(g);
}

// With no layout callback the extent is empty: maxScroll is 0, so the scroll clamps to 0, and
// revealSel finds no entries.
static MenuExtent extentOf(const sim::Game& g) { return g.ui.menuExtent ? g.ui.menuExtent(g) : MenuExtent{}; }

static void scrollTo(sim::Game& g, const MenuExtent& e, double to) { g.menu.scroll = std::clamp(to, 0.0, e.maxScroll); }

void scrollMenu(sim::Game& g, double dy) {
  const MenuExtent e = extentOf(g);
  // From where it stands now: a window made taller since may have cut the overflow short.
  scrollTo(g, e, std::clamp(g.menu.scroll, 0.0, e.maxScroll) + dy);
}

void revealSel(sim::Game& g) {
  const MenuExtent e = extentOf(g);
  const int i = g.menu.sel;
  // A selection with no laid-out entry leaves the scroll as it is.
  if (i < 0 || i >= static_cast<int>(e.entries.size())) return;
  const auto [top, bottom] = e.entries[size_t(i)];
  double s = std::clamp(g.menu.scroll, 0.0, e.maxScroll);
  // With a view from 100 to 500 and an entry from 520 to 580 at scroll 0, s becomes 80. The top
  // check runs second, so it wins for an entry taller than the view.
  if (bottom - s > e.viewBottom) s = bottom - e.viewBottom;
  if (top - s < e.viewTop) s = top - e.viewTop; // an entry taller than the view shows its top
  scrollTo(g, e, s);
}

void selectEntry(sim::Game& g, int i) {
  g.menu.sel = i;
  audio::sfx(g, data::SoundId::mmove);
  renderMenu(g);
}

void moveSel(sim::Game& g, int d) {
  const int n = static_cast<int>(g.menu.cur.items.size());
  if (n == 0) return;
  // C++ % can give a negative result, hence the added n: sel 0, d = -1 and n = 4 give ((-1 % 4) +
  // 4) % 4 = 3, wrapping to the last entry.
  selectEntry(g, ((g.menu.sel + d) % n + n) % n);
}

static const MenuItem* selected(const sim::Game& g) {
  const auto& items = g.menu.cur.items;
  const int i = g.menu.sel;
  return i >= 0 && i < static_cast<int>(items.size()) ? &items[i] : nullptr;
}

// Steps the selected option; a changed option is saved at once.
static void adjustSelected(sim::Game& g, const MenuItem& item, int d, bool wrap) {
  // The whole Settings struct is compared, so a step that clamps with no change, such as volume up
  // at full, writes nothing.
  const sim::Settings before = g.settings;
  item.adj(g, d, wrap);
  if (g.settings != before) saveSettings(g);
}

void adjust(sim::Game& g, int d) {
  const MenuItem* item = selected(g);
  // On a plain entry there is no sound and no render.
  if (!item || !item->adj) return;
  adjustSelected(g, *item, d, false);
  audio::sfx(g, data::SoundId::mmove);
  renderMenu(g);
}

void activate(sim::Game& g) {
  const MenuItem* item = selected(g);
  if (!item) return;
  audio::sfx(g, data::SoundId::msel);
  if (item->adj) {
    // Choosing an option always steps it up by one with wrap-around, so repeated presses cycle
    // through its values.
    adjustSelected(g, *item, 1, true);
    renderMenu(g);
    return;
  }
  // The act may open another screen, which replaces the item it runs from.
  const auto act = item->act;
  // The act is run from a local copy, so the callable stays alive even if the act rebuilds
  // g.menu.cur while it runs.
  if (act) act(g);
}

void go(sim::Game& g, Screen n) {
  // baseScreen is left unchanged, so pause, then options, then back returns to pause.
  g.menu.screen = n;
  g.menu.sel = 0;
  g.menu.scroll = 0; // a new screen shows from its top
  renderMenu(g);
}

void back(sim::Game& g) { go(g, g.menu.baseScreen); }

void openMenu(sim::Game& g, Screen n) {
  MenuState& m = g.menu;
  // The opening screen also becomes the target of back.
  m.screen = m.baseScreen = n;
  m.sel = 0;
  m.scroll = 0;
  // The opening time is recorded for the key guard in menuKey.
  m.menuOpenedAt = g.platform->nowMs();
  // Keys released while the menu is up never reach the controls, so nothing may stay held.
  sim::ControlState& c = g.controls;
  c.firing = false;
  // The keys stay in the map, but each is marked released.
  for (auto& [code, down] : c.keys) down = false;
  c.joyX = c.joyY = 0;
  c.lookX = c.lookY = 0;
  // open is set before the render, so the first render happens with the menu already marked open.
  m.open = true;
  renderMenu(g);
}

// A hidden menu keeps no scroll: it comes back laid out afresh.
void closeMenu(sim::Game& g) {
  // cur and view are not cleared here; the next openMenu rebuilds both.
  g.menu.open = false;
  g.menu.scroll = 0;
}

bool menuKey(sim::Game& g, std::string_view code) {
  // WASD mirrors the arrow keys: W and S move the selection, A and D step an option.
  if (code == "ArrowUp" || code == "KeyW")
    moveSel(g, -1);
  else if (code == "ArrowDown" || code == "KeyS")
    moveSel(g, 1);
  else if (code == "ArrowLeft" || code == "KeyA")
    adjust(g, -1);
  else if (code == "ArrowRight" || code == "KeyD")
    adjust(g, 1);
  else if (code == "Enter" || code == "NumpadEnter" || code == "Space")
    activate(g);
  else if (code == "Escape" || code == "Backspace" || code == "KeyP") {
    if (g.platform->nowMs() - g.menu.menuOpenedAt < kKeyGuardMs) return false;
    const Screen s = g.menu.screen;
    // On the other screens these keys do nothing, but they still count as menu keys and return
    // true.
    if (s == Screen::options || s == Screen::controls) {
      audio::sfx(g, data::SoundId::msel);
      back(g);
    } else if (s == Screen::pause) {
      resume(g);
    }
  } else {
    return false;
  }
  return true;
}

void startSkullBlink(sim::Game& g) {
  // XOR with 1 toggles skullF between its two frames on each tick.
  sim::setInterval(g, kSkullBlinkMs, [](sim::Game& g) { g.menu.skullF ^= 1; });
}

} // namespace ui
