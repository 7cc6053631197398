// Paints the menu layer for the window: its background, the logo and its glow, the head, the
// entries and their blinking skull, the controls table and the hint, as interface layers. Reads
// the menu's state and never changes it; never touches SDL or GL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/draw/layer.h"
#include "ui/draw/menu_art.h" // paintSkull, for whoever wants the cursor's picture alone
#include "ui/draw/menu_layout.h"

namespace ui {

class MenuPainter {
public:
  // The title picture as PNG bytes. One that does not decode is reported once on stderr and the
  // menu is drawn without it.
  explicit MenuPainter(std::span<const uint8_t> logoPng);
  ~MenuPainter();
  MenuPainter(const MenuPainter&) = delete;
  MenuPainter& operator=(const MenuPainter&) = delete;

  // Appends the menu's layers while the menu is open, and nothing otherwise: bottom to top the
  // background over the play area, the logo with its glow, the content (head, entries,
  // controls table, hint), the cursor and, while the content overflows, the scroll bar, each on
  // whole device pixels and clipped to the play area; a layer with nothing visible is left out.
  // The content is scrolled as far as the menu's state says, within its overflow. A layer is
  // repainted only when its pixels change: the cursor's blink repaints the cursor alone, a
  // scroll or the logo's change of size mostly moves the content, and the logo itself is
  // repainted every frame until it settles. What was painted ahead (paintAhead) is listed at no
  // opacity once it is done, last, so that the renderer has it before it shows: while the menu
  // is closed nothing else is listed.
  void paint(const PaintContext& ctx, const MenuState& menu, std::vector<InterfaceLayer>& out);
  // Paints ahead, on a worker, the pictures the first frame on `view` will show in ctx's window:
  // while the menu is closed, what opening it there straight from play shows (the logo at its
  // settled size and the content under it); while it is shown, the content of `view` under the
  // logo as it stands (a new screen's first frame, before the logo starts to change size). The
  // frame that asks for exactly such a picture shows it as it is, waiting for the worker if it
  // is still at it, and until then it is listed at no opacity (paint). False, and nothing done,
  // while an earlier one is still under way or the logo is changing size. ctx's text engine is
  // used from the worker meanwhile. The worker repaints the spares, which paint may have listed:
  // ask only once the layers of the last paint are done with (sent to the GPU).
  bool paintAhead(const PaintContext& ctx, const MenuView& view);
  // The layout and the logo's animation of paint, without painting: a run without a window
  // still has its entries where a window would show them.
  void lay(const PaintContext& ctx, const MenuState& menu);
  // The entry under a window point as the menu stands now, laid out afresh for what it shows
  // in the window of the last lay or paint; nothing while closed or before the first frame.
  std::optional<int> entryAt(const MenuState& menu, double x, double y) const;
  // That layout itself.
  std::optional<MenuLayout> layoutNow(const MenuState& menu) const;
  // How far what the menu shows now scrolls, in the window of the last lay or paint, with the
  // logo at the size it settles at; nothing to scroll while closed or before the first frame.
  MenuExtent extent(const MenuState& menu) const;

  // Where everything went in the last paint, for pointing at the entries; empty while closed.
  const MenuLayout& layout() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace ui
