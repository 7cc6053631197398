#include "ui/draw/menu_painter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "ui/draw/blur.h"
#include "ui/draw/css_box.h"
#include "ui/draw/surface.h"

namespace ui {

namespace {

using css::intersect;
using css::Pixels;
using css::placeOf;
using css::snap;

void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1) { css::setSource(cr, css::rgb(rgb, alpha)); }

CssRect unite(const CssRect& a, const CssRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

CssRect grown(const CssRect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Room around an entry's box for its glyphs, which overhang a line box of 1.18 em, and for its
// shadows.
double entryRoom(const MenuLayout& L) {
  return L.entries.empty() ? 0 : 0.3 * L.entries.front().label.shaped.font.size + 6;
}

// Everything below the logo, with the room its ink and shadows take.
CssRect contentBounds(const MenuLayout& L) {
  constexpr double kInk = 8; // the title's lower shadow, overhanging accents
  CssRect r;
  for (const auto* lines : {&L.title, &L.text, &L.hint})
    for (const TextLine& l : *lines) r = unite(r, grown(l.box, kInk));
  if (L.stats) r = unite(r, grown(L.stats->box, kInk));
  for (const MenuEntry& e : L.entries) r = unite(r, grown(e.box, entryRoom(L)));
  if (L.skull) r = unite(r, grown(*L.skull, 6));
  if (L.panel) r = unite(r, grown(*L.panel, kInk));
  return r;
}

// Everything the content layer's pixels depend on but where it stands up and down.
struct ContentKey {
  bool compact = false;
  std::vector<std::string> head;
  std::optional<std::string> stats;
  bool panel = false;
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::string> items;
  int sel = 0;
  double windowW = 0, windowH = 0, scale = 0;
  std::array<double, 4> area{};
  bool touch = false;
  bool operator==(const ContentKey&) const = default;
};

ContentKey keyOf(const MenuView& v, const PaintContext& ctx) {
  ContentKey k;
  k.compact = v.compact;
  k.head = v.head;
  k.stats = v.stats;
  k.panel = v.panel;
  for (const ControlsRow& r : v.panelRows) k.rows.emplace_back(r.key, r.what);
  k.items = v.items;
  k.sel = v.sel;
  k.windowW = ctx.windowW;
  k.windowH = ctx.windowH;
  k.scale = ctx.scale;
  k.area = {ctx.playArea.x, ctx.playArea.y, ctx.playArea.w, ctx.playArea.h};
  k.touch = ctx.touch;
  return k;
}

// What a layer that only moves keeps: its size in device pixels and the part of it visible.
struct PictureKey {
  int w = 0, h = 0; // device px
  int frame = 0;    // the cursor's blink
  Pixels visible;   // relative to the picture's rectangle
  bool operator==(const PictureKey&) const = default;
};

// An entry drawn alone with its shadows, and where it goes in window device pixels.
struct EntryImage {
  cairo_surface_t* image = nullptr;
  Pixels where;
};

// One entry as its filter draws it: the glyphs filled with the entry's gradient, and beneath
// them (and beneath the cursor on the selected entry, which the cursor's own layer then covers)
// a hard shadow 2 px right and down, and under both a 1 px black glow.
EntryImage renderEntry(TextEngine& text, const MenuEntry& e, const std::optional<CssRect>& skull, bool selected,
                       double scale) {
  // Only where the ink and its shadows fall: the blur is what costs. Measured on an unbounded
  // surface, as Cairo drops the glyphs that fall outside a bounded one.
  cairo_surface_t* scratch = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
  cairo_t* measure = cairo_create(scratch);
  cairo_scale(measure, scale, scale);
  text.appendPath(measure, e.label.shaped, e.label.x, e.label.baseline);
  double x0, y0, x1, y1;
  cairo_path_extents(measure, &x0, &y0, &x1, &y1);
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);
  CssRect region{x0, y0, x1 - x0, y1 - y0};
  if (skull) region = unite(region, *skull);
  constexpr double kShadowReach = 2 + 3 + 1; // the hard shadow's drop, three glow sigmas, a pixel
  const Pixels r = snap(region, scale).grown(int(std::ceil(kShadowReach * scale)));

  cairo_surface_t* ink = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w(), r.h());
  cairo_t* ic = cairo_create(ink);
  cairo_translate(ic, -double(r.x0), -double(r.y0));
  cairo_scale(ic, scale, scale);
  struct Stop {
    double at;
    uint32_t rgb;
  };
  using Stops = std::array<Stop, 3>;
  const Stops stops = selected ? Stops{{{0, 0xfff4b8}, {0.48, 0xffb224}, {1, 0xd8420a}}}
                               : Stops{{{0, 0xff6a48}, {0.55, 0xc41a10}, {1, 0x6a0703}}};
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, e.box.y, 0, e.box.y + e.box.h);
  for (const Stop& s : stops) css::addStop(gradient, s.at, css::rgb(s.rgb));
  cairo_set_source(ic, gradient);
  text.fill(ic, e.label.shaped, e.label.x, e.label.baseline);
  cairo_pattern_destroy(gradient);
  cairo_destroy(ic);

  // What the shadows are cast from: the glyphs and the cursor.
  cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_A8, r.w(), r.h());
  cairo_t* sc = cairo_create(shape);
  cairo_set_source_surface(sc, ink, 0, 0);
  cairo_paint(sc);
  if (skull) {
    const Pixels d = snap(*skull, scale);
    cairo_surface_t* picture = skullImage(0, d.w(), d.h());
    cairo_set_source_surface(sc, picture, double(d.x0 - r.x0), double(d.y0 - r.y0));
    cairo_paint(sc);
    cairo_surface_destroy(picture);
  }
  cairo_destroy(sc);

  // The glow is the later filter, so it shadows the hard shadow too.
  const double drop = 2 * scale;
  cairo_surface_t* glow = cairo_image_surface_create(CAIRO_FORMAT_A8, r.w(), r.h());
  cairo_t* gc = cairo_create(glow);
  cairo_set_source_surface(gc, shape, 0, 0);
  cairo_paint(gc);
  cairo_set_source_surface(gc, shape, drop, drop);
  cairo_paint(gc);
  cairo_destroy(gc);
  gaussianBlur(glow, 1 * scale);

  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w(), r.h());
  cairo_t* cr = cairo_create(image);
  setColour(cr, 0x000000);
  cairo_mask_surface(cr, glow, 0, 0);
  setColour(cr, 0x1c0402);
  cairo_mask_surface(cr, shape, drop, drop);
  cairo_set_source_surface(cr, ink, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(glow);
  cairo_surface_destroy(shape);
  cairo_surface_destroy(ink);
  return {image, r};
}

// A drawn entry kept for the next paint: a move of the pointer repaints two entries, not all.
// Moved by whole device pixels an entry draws the same, so it is kept by its fractions.
struct CachedEntry {
  std::string label;
  bool selected = false;
  double size = 0, scale = 0, fx = 0, fy = 0; // fx, fy: the box's origin past a whole device pixel
  long dx = 0, dy = 0;                        // the image's origin from that whole pixel
  cairo_surface_t* image = nullptr;
};

// The drawn entries kept, the most recently used last.
class EntryCache {
public:
  EntryCache() = default;
  EntryCache(const EntryCache&) = delete;
  EntryCache& operator=(const EntryCache&) = delete;
  ~EntryCache() {
    for (CachedEntry& c : kept_) cairo_surface_destroy(c.image);
  }

  // Paints entry e of layout L into cr, whose device origin is `origin` in window device px.
  void paint(cairo_t* cr, const Pixels& origin, TextEngine& text, const MenuLayout& L, const MenuEntry& e,
             const std::string& label, bool selected, double scale) {
    const double bx = e.box.x * scale, by = e.box.y * scale;
    const double fx = bx - std::floor(bx), fy = by - std::floor(by);
    const double size = e.label.shaped.font.size;
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const CachedEntry& c) {
      return c.label == label && c.selected == selected && c.size == size && c.scale == scale && c.fx == fx &&
             c.fy == fy;
    });
    if (it != kept_.end()) {
      std::rotate(it, it + 1, kept_.end());
    } else {
      if (kept_.size() == kEntriesKept) {
        cairo_surface_destroy(kept_.front().image);
        kept_.erase(kept_.begin());
      }
      const EntryImage drawn = renderEntry(text, e, selected ? L.skull : std::nullopt, selected, scale);
      kept_.push_back({label, selected, size, scale, fx, fy, drawn.where.x0 - long(std::floor(bx)),
                       drawn.where.y0 - long(std::floor(by)), drawn.image});
    }
    const CachedEntry& c = kept_.back();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, c.image, double(long(std::floor(bx)) + c.dx - origin.x0),
                             double(long(std::floor(by)) + c.dy - origin.y0));
    cairo_paint(cr);
    cairo_restore(cr);
  }

private:
  static constexpr size_t kEntriesKept = 24;
  std::vector<CachedEntry> kept_; // the most recently used last
};

void paintHead(cairo_t* cr, TextEngine& text, const MenuLayout& L) {
  for (const TextLine& l : L.title) {
    // Two hard shadows straight down, the lower one beneath.
    setColour(cr, 0x000000);
    text.fill(cr, l.shaped, l.x, l.baseline + 6);
    setColour(cr, 0x7a1a00);
    text.fill(cr, l.shaped, l.x, l.baseline + 3);
    setColour(cr, 0xffc85a);
    text.fill(cr, l.shaped, l.x, l.baseline);
  }
  setColour(cr, 0xe8dcc0);
  for (const TextLine& l : L.text) text.fill(cr, l.shaped, l.x, l.baseline);
  if (L.stats) {
    setColour(cr, 0xe0a93f);
    text.fill(cr, L.stats->shaped, L.stats->x, L.stats->baseline);
  }
}

void paintPanel(cairo_t* cr, const Pixels& origin, TextEngine& text, const MenuLayout& L, double scale) {
  if (!L.panel) return;
  const Pixels d = snap(*L.panel, scale).relativeTo(origin);
  // Borders keep whole device pixels, rounded down.
  const double border = std::max(1.0, std::floor(2 * scale));
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, double(d.x0), double(d.y0), d.w(), d.h());
  setColour(cr, 0x0a0503, 0.6);
  cairo_fill_preserve(cr);
  cairo_rectangle(cr, d.x0 + border, d.y0 + border, d.w() - 2 * border, d.h() - 2 * border);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColour(cr, 0x3a2419);
  cairo_fill(cr);
  cairo_restore(cr);
  for (const PanelRow& row : L.rows) {
    setColour(cr, 0xe8dcc0);
    text.fill(cr, row.key.shaped, row.key.x, row.key.baseline);
    setColour(cr, 0xc9b99c);
    for (const TextLine& l : row.what) text.fill(cr, l.shaped, l.x, l.baseline);
  }
}

} // namespace

// A picture painted ahead of the frame that shows it (MenuPainter::paintAhead): for opening the
// menu from play, or for the next screen while one is shown. Either is given to the renderer at
// no opacity before it shows; the first while the menu is closed, the second while it is spare.
enum class Ahead : uint8_t { no, fromPlay, inMenu };

// The content layer's picture and where it was painted: its rectangle, the logo's foot it was
// painted for (device px), whether the area cut it, and where the cursor whose shadow it holds
// goes.
struct ContentPicture {
  Surface surface;
  std::optional<ContentKey> key;
  Pixels rect;
  double top = 0;
  bool whole = false;
  std::optional<Pixels> cursor;
  Ahead ahead = Ahead::no;
  uint64_t listed = 0; // the revision last listed at no opacity
};

struct LogoPicture {
  Surface surface;
  std::optional<PictureKey> key;
  Pixels place;
  Ahead ahead = Ahead::no;
  uint64_t listed = 0;
};

// Everything in the content hangs from the logo's foot, device px.
double contentTopOf(const MenuLayout& L, double scale) { return (L.logoBox.y + L.logoBox.h) * scale; }

double fraction(double v) { return v - std::floor(v); }

// Whether a picture (or the painting of one under way) is the content of that key over that
// rectangle, hanging from that foot: the very pixels a paint of it would give.
template <class Picture> bool paints(const Picture& pic, const ContentKey& key, const Pixels& r, double top) {
  return pic.key == key && pic.rect == r && pic.top == top;
}

struct MenuPainter::Impl {
  explicit Impl(std::span<const uint8_t> png) : logo(png) {}

  LogoArt logo;
  EasedValue logoShare{kLogoTransitionMs}; // the logo's height limit, a share of the window height
  bool shown = false;
  MenuLayout layout;
  double limit = 0;                        // the logo's height limit of the last layout, CSS px
  std::optional<PaintContext> lastContext; // the window it was laid out for
  // Bottom to top. The background changes with the area's size alone, the logo with its
  // drawn size, the cursor with its frame, the scroll bar with the scroll; everything else is
  // the content. The background, as large as the play area, is kept by the renderer alone.
  Surface background{Surface::Kept{}};
  Surface skull, bar;
  std::optional<std::pair<int, int>> backgroundKey;
  std::optional<PictureKey> skullKey;
  std::optional<std::pair<Pixels, Pixels>> barKey; // the track and the thumb
  // The logo and the content are each kept twice: the picture shown, and a spare that holds the
  // one shown before or one painted ahead. A spare that is exactly what a frame asks for is
  // shown as it is.
  std::array<LogoPicture, 2> logos;
  std::array<ContentPicture, 2> contents;
  size_t logoShown = 0, contentShown = 0;
  EntryCache entries;
  // The painting ahead under way, if any, and what it paints: the content, into the spare, and
  // (opening from play) the logo, into its spare. Until it is done the spares are its own.
  std::future<void> ahead;
  struct AheadTarget {
    ContentKey key;
    Pixels rect;
    double top = 0;
    bool logo = false;
  };
  AheadTarget aheadTarget;

  ~Impl() { waitAhead(); }

  void waitAhead() {
    if (ahead.valid()) ahead.get();
  }
  // Done, or nothing under way: the spares are the frame's.
  bool aheadDone() {
    if (ahead.valid() && ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready) ahead.get();
    return !ahead.valid();
  }

  ContentPicture& shownContent() { return contents[contentShown]; }

  void paintBackground(const Pixels& area, double scale, std::vector<InterfaceLayer>& out) {
    if (backgroundKey != std::pair(area.w(), area.h())) {
      background.begin(area.w(), area.h(), scale);
      paintMenuBackground(background.surface());
      background.done();
      backgroundKey = std::pair(area.w(), area.h());
    }
    out.push_back({&background, placeOf(area, scale)});
  }

  // Where the logo of layout L goes and the part of it the area shows, and the key of that
  // picture; nothing when none of it shows.
  std::optional<std::pair<Pixels, PictureKey>> logoPlace(const MenuLayout& L, const Pixels& area, double scale) const {
    const Pixels d = snap(L.logo, scale);
    if (!logo.decoded() || d.empty()) return std::nullopt;
    const Pixels reach = d.grown(logo.glowReach(scale)), visible = intersect(reach, area);
    if (visible.empty()) return std::nullopt;
    return std::pair(visible, PictureKey{d.w(), d.h(), 0, visible.relativeTo(d)});
  }

  void paintLogoInto(LogoPicture& pic, const MenuLayout& L, const Pixels& visible, const PictureKey& key,
                     double scale) {
    const Pixels d = snap(L.logo, scale);
    cairo_t* cr = pic.surface.begin(visible.w(), visible.h(), scale);
    cairo_identity_matrix(cr);
    logo.draw(cr, double(d.x0 - visible.x0), double(d.y0 - visible.y0), d.w(), d.h(), scale);
    pic.surface.done();
    pic.key = key;
    pic.place = visible;
    pic.ahead = Ahead::no;
  }

  void paintLogo(const Pixels& area, double scale, std::vector<InterfaceLayer>& out) {
    const auto place = logoPlace(layout, area, scale);
    if (!place) return;
    const auto& [visible, key] = *place;
    if (logos[logoShown].key != key) {
      if (logos[1 - logoShown].key == key)
        logoShown = 1 - logoShown;
      else
        paintLogoInto(logos[logoShown], layout, visible, key, scale);
    }
    out.push_back({&logos[logoShown].surface, placeOf(visible, scale)});
  }

  static void paintContentInto(ContentPicture& pic, EntryCache& cache, const PaintContext& ctx, const MenuLayout& L,
                               const Pixels& bounds, const Pixels& r, ContentKey key) {
    cairo_t* cr = pic.surface.begin(r.w(), r.h(), ctx.scale);
    cairo_translate(cr, -double(r.x0) / ctx.scale, -double(r.y0) / ctx.scale);
    paintHead(cr, ctx.text, L);
    for (size_t i = 0; i < L.entries.size(); ++i)
      cache.paint(cr, r, ctx.text, L, L.entries[i], key.items[i], int(i) == key.sel, ctx.scale);
    paintPanel(cr, r, ctx.text, L, ctx.scale);
    setColour(cr, 0x8a7662);
    for (const TextLine& l : L.hint) ctx.text.fill(cr, l.shaped, l.x, l.baseline);
    pic.surface.done();
    pic.key = std::move(key);
    pic.rect = r;
    pic.top = contentTopOf(L, ctx.scale);
    pic.whole = bounds == r;
    pic.cursor = L.skull ? std::optional(snap(*L.skull, ctx.scale)) : std::nullopt;
    pic.ahead = Ahead::no;
  }

  // The content moves up and down as the logo changes size and as it scrolls. Moved by whole
  // device pixels it draws the same, so the last painting is only moved; while the logo is
  // changing size it is moved to the nearest whole pixel, and painted afresh once it settles.
  // The spare is only ever moved by whole pixels, or shown as it is where it is exactly the
  // painting this frame asks for (one painted ahead for the frame a new screen first shows).
  void paintContent(const PaintContext& ctx, const Pixels& area, ContentKey key, bool logoMoving,
                    std::vector<InterfaceLayer>& out) {
    const Pixels bounds = snap(contentBounds(layout), ctx.scale), r = intersect(bounds, area);
    const double top = contentTopOf(layout, ctx.scale);
    if (r.empty()) {
      shownContent().key.reset();
      shownContent().cursor.reset();
      return;
    }
    // The painting under way is waited for when it is what this frame shows.
    if (ahead.valid() && paints(aheadTarget, key, r, top)) waitAhead();
    const bool spareFree = aheadDone();
    // How far the picture moves to stand where this layout puts it, and the foot it then hangs
    // from (off by the fraction it keeps, while the logo is moving), if moving it is enough.
    struct Move {
      int by;
      double top;
    };
    const auto moveOf = [&](const ContentPicture& pic, bool nearest) -> std::optional<Move> {
      if (paints(pic, key, r, top)) return Move{0, top};
      if (pic.key != key || !pic.whole || bounds != r) return std::nullopt;
      const bool samePhase = fraction(top) == fraction(pic.top);
      if (!samePhase && !nearest) return std::nullopt;
      const int by = samePhase ? int(std::floor(top) - std::floor(pic.top)) : int(std::lround(top - pic.top));
      const Pixels moved = pic.rect.down(by);
      if (intersect(moved, area) != moved) return std::nullopt;
      return Move{by, samePhase ? top : pic.top + double(by)};
    };
    std::optional<Move> move = moveOf(shownContent(), logoMoving);
    if (!move && spareFree) {
      if ((move = moveOf(contents[1 - contentShown], false))) contentShown = 1 - contentShown;
    }
    ContentPicture& c = shownContent();
    if (move) {
      c.rect = c.rect.down(move->by);
      c.top = move->top;
      if (c.cursor) c.cursor = c.cursor->down(move->by);
    } else {
      paintContentInto(c, entries, ctx, layout, bounds, r, std::move(key));
    }
    out.push_back({&c.surface, placeOf(c.rect, ctx.scale)});
  }

  // Paints ahead, on a worker, what the next frame on `view` shows first: opening from play, the
  // logo at its settled size and the content under it; with the menu shown, the content laid
  // out under the logo as it stands, which is where a new screen's first frame puts it (the logo
  // only then starts to change size). Into the spares; nothing where a picture holds it already.
  void startAhead(const PaintContext& ctx, const MenuView& view) {
    const Pixels area = snap(ctx.playArea, ctx.scale);
    if (area.empty()) return;
    const double under = shown ? limit : (view.compact ? kLogoLimitCompact : kLogoLimitFull) * ctx.windowH;
    MenuLayout L = layoutMenu(view, ctx, under, 0);
    LogoPicture* logoTo = nullptr;
    std::optional<std::pair<Pixels, PictureKey>> logoAt;
    if (!shown && (logoAt = logoPlace(L, area, ctx.scale)) && logos[0].key != logoAt->second &&
        logos[1].key != logoAt->second)
      logoTo = &logos[1 - logoShown];
    const Pixels bounds = snap(contentBounds(L), ctx.scale), r = intersect(bounds, area);
    ContentKey key = keyOf(view, ctx);
    const double top = contentTopOf(L, ctx.scale);
    ContentPicture* contentTo = !r.empty() && !paints(contents[0], key, r, top) && !paints(contents[1], key, r, top)
                                    ? &contents[1 - contentShown]
                                    : nullptr;
    if (!logoTo && !contentTo) return;
    aheadTarget = {contentTo ? key : ContentKey{}, contentTo ? r : Pixels{}, top, logoTo != nullptr};
    const Ahead kind = shown ? Ahead::inMenu : Ahead::fromPlay;
    ahead = std::async(std::launch::async, [this, ctx, L = std::move(L), bounds, r, key = std::move(key), logoTo,
                                            logoAt, contentTo, kind]() mutable {
      if (logoTo) {
        paintLogoInto(*logoTo, L, logoAt->first, logoAt->second, ctx.scale);
        logoTo->ahead = kind;
      }
      if (contentTo) {
        EntryCache cache; // the game thread's is its own meanwhile
        paintContentInto(*contentTo, cache, ctx, L, bounds, r, std::move(key));
        contentTo->ahead = kind;
      }
    });
  }

  // At no opacity, so that the renderer holds them before they show, one new picture a frame
  // (so that no frame takes them all to the GPU at once): while the menu is closed, the pictures
  // painted ahead for opening it; while it is shown, the spare painted ahead for the next screen.
  void listAhead(bool open, double scale, std::vector<InterfaceLayer>& out) {
    if (!aheadDone()) return;
    bool fresh = false;
    const auto list = [&](Surface& surface, uint64_t& listed, const Pixels& place) {
      if (listed != surface.revision()) {
        if (fresh) return;
        fresh = true;
        listed = surface.revision();
      }
      out.push_back({&surface, placeOf(place, scale), 0});
    };
    if (open) {
      ContentPicture& spare = contents[1 - contentShown];
      if (spare.ahead == Ahead::inMenu && spare.key) list(spare.surface, spare.listed, spare.rect);
      return;
    }
    for (LogoPicture& l : logos)
      if (l.ahead == Ahead::fromPlay && l.key) list(l.surface, l.listed, l.place);
    for (ContentPicture& c : contents)
      if (c.ahead == Ahead::fromPlay && c.key) list(c.surface, c.listed, c.rect);
  }

  // The cursor's own layer, so that a blink repaints 40 x 40 pixels and not the menu. Its
  // shadow is the entry's, in the content beneath, and it goes where that shadow went; its
  // pixels are opaque where it has any.
  void paintCursor(const Pixels& area, double scale, int frame, std::vector<InterfaceLayer>& out) {
    const std::optional<Pixels>& cursor = shownContent().cursor;
    if (!cursor) return;
    const Pixels d = *cursor, visible = intersect(d, area);
    if (visible.empty()) return;
    const PictureKey key{d.w(), d.h(), frame, visible.relativeTo(d)};
    if (skullKey != key) {
      cairo_t* cr = skull.begin(visible.w(), visible.h(), scale);
      cairo_identity_matrix(cr);
      cairo_surface_t* image = skullImage(frame, d.w(), d.h());
      cairo_set_source_surface(cr, image, double(d.x0 - visible.x0), double(d.y0 - visible.y0));
      cairo_paint(cr);
      cairo_surface_destroy(image);
      skull.done();
      skullKey = key;
    }
    out.push_back({&skull, placeOf(visible, scale)});
  }

  // The bar of a dark page: a translucent dark track, and a worn brown thumb with
  // round ends, both on whole device pixels.
  void paintScrollBar(double scale, std::vector<InterfaceLayer>& out) {
    if (!layout.scrollTrack) return;
    const Pixels track = snap(*layout.scrollTrack, scale), thumb = snap(*layout.scrollThumb, scale);
    if (track.empty()) return;
    if (barKey != std::pair(track, thumb)) {
      cairo_t* cr = bar.begin(track.w(), track.h(), scale);
      cairo_identity_matrix(cr);
      cairo_rectangle(cr, 0, 0, track.w(), track.h());
      setColour(cr, 0x0a0503, 0.6);
      cairo_fill(cr);
      const Pixels t = thumb.relativeTo(track);
      const double r = t.w() / 2.0;
      cairo_new_sub_path(cr);
      cairo_arc(cr, t.x0 + r, t.y0 + r, r, std::numbers::pi, 2 * std::numbers::pi);
      cairo_arc(cr, t.x0 + r, t.y1 - r, r, 0, std::numbers::pi);
      cairo_close_path(cr);
      setColour(cr, 0x6a4c38);
      cairo_fill(cr);
      bar.done();
      barKey = std::pair(track, thumb);
    }
    out.push_back({&bar, placeOf(track, scale)});
  }
};

MenuPainter::MenuPainter(std::span<const uint8_t> logoPng) : impl_(std::make_unique<Impl>(logoPng)) {}

MenuPainter::~MenuPainter() = default;

bool MenuPainter::paintAhead(const PaintContext& ctx, const MenuView& view) {
  Impl& m = *impl_;
  if (!m.aheadDone() || (m.shown && m.logoShare.running(ctx.nowMs))) return false;
  m.startAhead(ctx, view);
  return true;
}

const MenuLayout& MenuPainter::layout() const { return impl_->layout; }

void MenuPainter::lay(const PaintContext& ctx, const MenuState& menu) {
  Impl& m = *impl_;
  m.lastContext.emplace(ctx);
  if (!menu.open) {
    // A hidden menu keeps no transition: it comes back laid out afresh.
    m.shown = false;
    m.layout = {};
    return;
  }
  const MenuView& view = menu.view;
  const double share = view.compact ? kLogoLimitCompact : kLogoLimitFull;
  if (!m.shown) m.logoShare.jump(share);
  m.shown = true;
  m.limit = m.logoShare.at(share, ctx.nowMs) * ctx.windowH;
  m.layout = layoutMenu(view, ctx, m.limit, menu.scroll);
}

std::optional<MenuLayout> MenuPainter::layoutNow(const MenuState& menu) const {
  const Impl& m = *impl_;
  if (!menu.open || !m.lastContext) return std::nullopt;
  // What the menu shows may have changed since the frame (a key, a click): lay it out afresh,
  // in the window and at the logo size of the last frame.
  const double limit =
      m.shown ? m.limit : (menu.view.compact ? kLogoLimitCompact : kLogoLimitFull) * m.lastContext->windowH;
  return layoutMenu(menu.view, *m.lastContext, limit, menu.scroll);
}

MenuExtent MenuPainter::extent(const MenuState& menu) const {
  const Impl& m = *impl_;
  if (!menu.open || !m.lastContext) return {};
  const double settled = (menu.view.compact ? kLogoLimitCompact : kLogoLimitFull) * m.lastContext->windowH;
  return extentOf(layoutMenu(menu.view, *m.lastContext, settled, 0));
}

std::optional<int> MenuPainter::entryAt(const MenuState& menu, double x, double y) const {
  const std::optional<MenuLayout> layout = layoutNow(menu);
  return layout ? ui::entryAt(*layout, x, y) : std::nullopt;
}

void MenuPainter::paint(const PaintContext& ctx, const MenuState& menu, std::vector<InterfaceLayer>& out) {
  Impl& m = *impl_;
  lay(ctx, menu);
  if (!menu.open) {
    m.listAhead(false, ctx.scale, out);
    return;
  }
  if (m.ahead.valid() && m.aheadTarget.logo) m.waitAhead(); // opening from play: the logo is the worker's
  const MenuView& view = menu.view;

  const Pixels area = snap(ctx.playArea, ctx.scale);
  if (area.empty()) return;
  m.paintBackground(area, ctx.scale, out);
  m.paintLogo(area, ctx.scale, out);
  m.paintContent(ctx, area, keyOf(view, ctx), m.logoShare.running(ctx.nowMs), out);
  m.paintCursor(area, ctx.scale, menu.skullF, out);
  m.paintScrollBar(ctx.scale, out);
  m.listAhead(true, ctx.scale, out);
}

} // namespace ui
