#include "ui/draw/menu_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/draw/css_box.h"
#include "ui/menu.h"

namespace ui {

namespace {

constexpr double kPadding = 16; // the layer's, on every side
constexpr double kColumnMax = 680;
constexpr double kLogoMaxW = 640, kLogoColumnShare = 0.94;
constexpr double kHeadGap = 4, kTitleMargin = 2, kStatsGap = 4;
constexpr double kListGap = 14, kPanelGap = 12, kHintGap = 16;
constexpr double kEntryLineHeight = 1.18; // of the entry's font size
constexpr double kSkullRaise = 0.04;      // of the cursor's own height, above the entry's middle
constexpr double kSkullInset = 4;         // from the entry's left edge
constexpr double kPanelBorder = 2, kPanelPadV = 12, kPanelPadH = 16;
constexpr double kRowGap = 4, kColumnGap = 18, kKeyDrop = 4;

constexpr FontDesc kTextFont{FontFamily::VT323, 400, 21};
constexpr FontDesc kStatsFont{FontFamily::Silkscreen, 400, 14};
constexpr FontDesc kKeyFont{FontFamily::Silkscreen, 400, 13};
constexpr FontDesc kWhatFont{FontFamily::VT323, 400, 21};
constexpr FontDesc kHintFont{FontFamily::VT323, 400, 18};

// A size in vw of the window width, kept between two lengths, as CSS clamp() gives it.
double clampVw(double windowW, double vw, double lo, double hi) { return std::clamp(windowW * vw / 100, lo, hi); }

// A browser keeps lengths in 64ths of a device pixel and drops the rest; a number line-height
// is the font size so kept, times the number, so kept again.
double layoutUnitFloor(double css, double scale) { return std::floor(css * scale * 64 + 1e-6) / 64 / scale; }

double entryLineHeight(double size, double scale) {
  return layoutUnitFloor(kEntryLineHeight * layoutUnitFloor(size, scale), scale);
}

// Where a line starts in a block `width` wide from `left`: centred when asked and it fits; a
// line wider than its block starts at the block's start and overflows at its end, as
// text-align: center does in a browser.
double lineStart(double lineW, double left, double width, bool centred) {
  return centred && lineW <= width ? left + (width - lineW) / 2 : left;
}

// A block of text lines of line-height normal from top, each at x from left (with the block
// `width` wide and each line centred in it when `centred`).
std::vector<TextLine> textBlock(TextEngine& text, const FontDesc& font, std::string_view s, double maxWidth,
                                double scale, double left, double width, bool centred, double top,
                                std::string_view gap = " ") {
  std::vector<TextLine> lines;
  for (std::string_view piece : breakLines(text, font, s, maxWidth, scale, gap)) {
    TextLine l;
    l.shaped = text.shape(font, piece, scale);
    l.x = lineStart(l.shaped.width, left, width, centred);
    l.box = {l.x, top, l.shaped.width, l.shaped.normalLineHeight};
    l.baseline = top + l.shaped.normalBaseline;
    top += l.shaped.normalLineHeight;
    lines.push_back(std::move(l));
  }
  return lines;
}

double bottomOf(const std::vector<TextLine>& lines, double top) {
  return lines.empty() ? top : lines.back().box.y + lines.back().box.h;
}

// Block boxes stacked in one block formatting context: neighbouring margins collapse into the
// larger; the last one stays inside the parent, which starts a formatting context of its own.
struct BlockStack {
  double y;
  double margin = 0; // waiting below the last box
  double place(double marginTop) {
    y += std::max(margin, marginTop);
    margin = 0;
    return y;
  }
  void end(double bottom, double marginBottom) {
    y = bottom;
    margin = marginBottom;
  }
  double close() { return y + margin; }
};

void moveY(CssRect& r, double dy) { r.y += dy; }
void moveY(TextLine& l, double dy) {
  l.box.y += dy;
  l.baseline += dy;
}
void moveY(std::vector<TextLine>& lines, double dy) {
  for (TextLine& l : lines) moveY(l, dy);
}

// The whole layout was made with the column's top at 0; this puts it where it goes.
void moveAll(MenuLayout& L, double dy) {
  moveY(L.column, dy);
  moveY(L.logoBox, dy);
  moveY(L.logo, dy);
  moveY(L.title, dy);
  moveY(L.text, dy);
  if (L.stats) moveY(*L.stats, dy);
  moveY(L.list, dy);
  for (MenuEntry& e : L.entries) {
    moveY(e.box, dy);
    moveY(e.label, dy);
  }
  if (L.skull) moveY(*L.skull, dy);
  if (L.panel) moveY(*L.panel, dy);
  for (PanelRow& r : L.rows) {
    moveY(r.box, dy);
    moveY(r.key, dy);
    moveY(r.what, dy);
  }
  moveY(L.hint, dy);
}

// The logo: as wide as it may be, as tall as its width asks up to the limit; the picture then
// scaled to fit that box without distortion (object-fit: contain) and centred in it.
double layoutLogo(MenuLayout& L, double limit) {
  const CssRect& col = L.column;
  const double w = std::min(kLogoMaxW, kLogoColumnShare * col.w);
  const double natural = w * kLogoPictureH / kLogoPictureW;
  const double h = std::min(natural, std::max(0.0, limit));
  const double drawnW = h < natural ? h * kLogoPictureW / kLogoPictureH : w;
  const double centre = col.x + col.w / 2;
  L.logoBox = {centre - w / 2, 0, w, h};
  L.logo = {centre - drawnW / 2, 0, drawnW, h};
  return h;
}

// The head: a centred block of the title, the line under it and the statistics.
double layoutHead(MenuLayout& L, TextEngine& text, const MenuView& view, double scale, double windowW, double top) {
  const CssRect& col = L.column;
  BlockStack stack{top};
  if (!view.head.empty()) {
    const FontDesc titleFont{FontFamily::Bungee, 400, clampVw(windowW, 5, 24, 38)};
    const double y = stack.place(kTitleMargin);
    L.title = textBlock(text, titleFont, view.head[0], col.w, scale, col.x, col.w, true, y);
    stack.end(bottomOf(L.title, y), kTitleMargin);
  }
  if (view.head.size() > 1) {
    const double y = stack.place(0);
    L.text = textBlock(text, kTextFont, view.head[1], col.w, scale, col.x, col.w, true, y);
    stack.end(bottomOf(L.text, y), 0);
  }
  if (view.stats) {
    const double y = stack.place(kStatsGap);
    // Blanks are kept as written, and the line never wraps.
    TextLine l;
    l.shaped = text.shape(kStatsFont, *view.stats, scale);
    l.x = lineStart(l.shaped.width, col.x, col.w, true);
    const double h = view.stats->empty() ? 0 : l.shaped.normalLineHeight;
    l.box = {l.x, y, l.shaped.width, h};
    l.baseline = y + l.shaped.normalBaseline;
    L.stats = std::move(l);
    stack.end(y + h, 0);
  }
  return stack.close();
}

// The entry list: as wide as its widest entry, centred; the entries stacked on its left edge.
double layoutEntries(MenuLayout& L, TextEngine& text, const MenuView& view, double scale, double windowW, double top) {
  const FontDesc font{FontFamily::Bungee, 400, clampVw(windowW, 4.4, 21, 34)};
  const double lh = entryLineHeight(font.size, scale);
  double listW = 0;
  for (const std::string& label : view.items) {
    MenuEntry e;
    e.label.shaped = text.shape(font, label, scale);
    e.box.w = kEntryLeftRoom + e.label.shaped.width + kEntryRightRoom;
    listW = std::max(listW, e.box.w);
    L.entries.push_back(std::move(e));
  }
  const CssRect& col = L.column;
  L.list = {col.x + (col.w - listW) / 2, top, listW, lh * double(L.entries.size())};
  double y = top;
  for (MenuEntry& e : L.entries) {
    e.box.x = L.list.x;
    e.box.y = y;
    e.box.h = lh;
    e.label.x = e.box.x + kEntryLeftRoom;
    e.label.baseline = y + e.label.shaped.baselineIn(lh);
    e.label.box = {e.label.x, y, e.label.shaped.width, lh};
    y += lh;
  }
  if (view.sel >= 0 && view.sel < int(L.entries.size())) {
    const CssRect& box = L.entries[size_t(view.sel)].box;
    L.skull =
        CssRect{box.x + kSkullInset, box.y + (box.h - kSkullCss) / 2 - kSkullRaise * kSkullCss, kSkullCss, kSkullCss};
  }
  return L.list.y + L.list.h;
}

// The controls table: a two-column grid, the key names as wide as they need and the
// descriptions taking the rest, the whole as wide as its content up to the column.
double layoutPanel(MenuLayout& L, TextEngine& text, const MenuView& view, double scale, double top) {
  double keyW = 0, whatMax = 0, whatMin = 0;
  for (const ControlsRow& row : view.panelRows) {
    keyW = std::max(keyW, text.shape(kKeyFont, row.key, scale).width);
    whatMax = std::max(whatMax, text.shape(kWhatFont, row.what, scale).width);
    for (std::string_view word : breakLines(text, kWhatFont, row.what, 0, scale))
      whatMin = std::max(whatMin, text.shape(kWhatFont, word, scale).width);
  }
  const double frame = 2 * (kPanelBorder + kPanelPadH);
  const double whatW = std::max(whatMin, std::min(whatMax, L.column.w - frame - keyW - kColumnGap));
  const double w = frame + keyW + kColumnGap + whatW;
  const double x = L.column.x + (L.column.w - w) / 2;
  const double keyX = x + kPanelBorder + kPanelPadH, whatX = keyX + keyW + kColumnGap;
  double y = top + kPanelBorder + kPanelPadV;
  for (const ControlsRow& row : view.panelRows) {
    PanelRow r;
    r.what = textBlock(text, kWhatFont, row.what, whatW, scale, whatX, whatW, false, y);
    r.key.shaped = text.shape(kKeyFont, row.key, scale);
    r.key.x = keyX;
    r.key.box = {keyX, y + kKeyDrop, r.key.shaped.width, r.key.shaped.normalLineHeight};
    r.key.baseline = r.key.box.y + r.key.shaped.normalBaseline;
    const double h = std::max(kKeyDrop + r.key.box.h, bottomOf(r.what, y) - y);
    r.box = {keyX, y, keyW + kColumnGap + whatW, h};
    y += h + kRowGap;
    L.rows.push_back(std::move(r));
  }
  y -= kRowGap;
  const double bottom = y + kPanelPadV + kPanelBorder;
  L.panel = CssRect{x, top, w, bottom - top};
  return bottom;
}

// The track down the area's right edge, and the thumb's share of it: the part of the whole
// scrolled box (content and padding) in view, placed as far down as the content is scrolled.
void layoutScrollBar(MenuLayout& L) {
  const CssRect& a = L.area;
  const CssRect track{a.x + a.w - kScrollBarInset - kScrollBarW, a.y + kScrollBarInset, kScrollBarW,
                      std::max(0.0, a.h - 2 * kScrollBarInset)};
  const double h = std::min(track.h, std::max(kScrollThumbMin, track.h * a.h / (a.h + L.maxScroll)));
  L.scrollTrack = track;
  L.scrollThumb = CssRect{track.x, track.y + (track.h - h) * L.scroll / L.maxScroll, track.w, h};
}

} // namespace

MenuLayout layoutMenu(const MenuView& view, const PaintContext& ctx, double logoLimitCss, double scrollCss) {
  MenuLayout L;
  TextEngine& text = ctx.text;
  const double scale = ctx.scale;
  L.area = ctx.playArea;
  const double innerW = L.area.w - 2 * kPadding, innerH = L.area.h - 2 * kPadding;
  const double colW = std::clamp(innerW, 0.0, kColumnMax);
  L.column = {L.area.x + kPadding + (innerW - colW) / 2, 0, colW, 0};

  // A column of flex items: no margin collapses between them.
  double y = layoutLogo(L, logoLimitCss);
  if (!view.head.empty() || view.stats) y = layoutHead(L, text, view, scale, ctx.windowW, y + kHeadGap);
  y = layoutEntries(L, text, view, scale, ctx.windowW, y + kListGap);
  if (view.panel && !view.panelRows.empty()) y = layoutPanel(L, text, view, scale, y + kPanelGap);
  if (!ctx.touch) {
    y += kHintGap;
    L.hint = textBlock(text, kHintFont, kMenuHint, colW, scale, L.column.x, colW, true, y, kMenuHintGap);
    y = bottomOf(L.hint, y);
  }
  L.contentHeight = L.column.h = y;

  // Centred while it fits; taller, it starts at the top and scrolls, the padding kept below.
  double top = L.area.y + kPadding;
  if (L.contentHeight <= innerH) {
    top += (innerH - L.contentHeight) / 2;
  } else {
    L.maxScroll = L.contentHeight - innerH;
    L.scroll = std::clamp(scrollCss, 0.0, L.maxScroll);
    top -= L.scroll;
    layoutScrollBar(L);
  }
  moveAll(L, top);
  return L;
}

MenuExtent extentOf(const MenuLayout& L) {
  MenuExtent e{L.area.y, L.area.y + L.area.h, L.maxScroll, {}};
  for (const MenuEntry& entry : L.entries) {
    const double top = entry.box.y + L.scroll;
    e.entries.emplace_back(top - kPadding, top + entry.box.h + kPadding);
  }
  return e;
}

std::optional<int> entryAt(const MenuLayout& layout, double x, double y) {
  if (!layout.area.contains(x, y)) return std::nullopt;
  for (size_t i = 0; i < layout.entries.size(); ++i)
    if (layout.entries[i].box.contains(x, y)) return int(i);
  return std::nullopt;
}

} // namespace ui
