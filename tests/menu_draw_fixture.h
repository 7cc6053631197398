// What the menu's layout and painter tests share: the screens the menu shows, a box's bottom and
// right edges and a fixture that lays a screen out in a window of a given size.
#pragma once

#include <gtest/gtest.h>

#include "tests/embedded_assets.h"
#include "ui/draw/layer.h"
#include "ui/draw/menu_layout.h"
#include "ui/draw/text.h"
#include "ui/menu.h"

inline constexpr double kHud = 64; // what the HUD bar takes off the window's height

inline ui::MenuView titleView() {
  return {false, {}, {}, false, {}, {"Nueva partida", "Elegir nivel", "Opciones", "Controles"}, 0};
}

inline ui::MenuView controlsView() { return {true, {"Controles"}, {}, true, ui::controlsTable(false), {"Volver"}, 0}; }

inline ui::MenuView deathView() {
  return {true,
          {"Has caído", "Los demonios se reparten lo que queda de ti."},
          "Demonios 7 de 19    Tiempo 1:23",
          false,
          {},
          {"Reintentar nivel", "Menú principal"},
          1};
}

inline double bottom(const ui::CssRect& r) { return r.y + r.h; }
inline double right(const ui::CssRect& r) { return r.x + r.w; }

class MenuDraw : public ::testing::Test {
protected:
  ui::TextEngine text{embeddedFonts()};

  ui::TextEngine& engine() { return text; }
  ui::PaintContext window(double w, double h, double scale = 1, bool touch = false) {
    return {text, w, h, scale, {0, 0, w, h - kHud}, touch, 0};
  }
  // The layout with the logo's limit settled for the view's screen.
  ui::MenuLayout lay(const ui::MenuView& v, const ui::PaintContext& ctx, double scroll = 0) {
    return ui::layoutMenu(v, ctx, (v.compact ? ui::kLogoLimitCompact : ui::kLogoLimitFull) * ctx.windowH, scroll);
  }
};
