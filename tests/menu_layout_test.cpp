// The menu's layout: where the logo, the head, the entries, the controls table and the hint fall
// in windows of every size, how content taller than the area scrolls and which entry a point
// hits; and the logo's eased change between its full and compact sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/menu_draw_fixture.h"
#include "ui/draw/css_box.h"
#include "ui/draw/menu_layout.h"
#include "ui/draw/text.h"
#include "ui/menu.h"

namespace {

// The victory screen: its second head line is too wide for a 500 px window and wraps into two, and
// its statistics line overflows the column of a 320 px window. The wrapping and overflow tests
// below rely on both.
ui::MenuView winView() {
  return {true,
          {"El Señor de la Guerra ha caído", "Su espada y su pistola ya no obedecen a nadie. La fortaleza es tuya."},
          "Tiempo 1:23    Salud 100    Demonios 7",
          false,
          {},
          {"Jugar otra vez", "Menú principal"},
          0};
}

// Every level open, "Volver" selected.
ui::MenuView levelsView() {
  // Five levels and "Volver" make a list long enough that, in an 800 x 450 window at scroll 0, the
  // last entry hangs below the area. The extent test needs that overflow.
  ui::MenuView v;
  v.compact = true;
  v.head = {"Elegir nivel", "Empiezas con las armas de los niveles anteriores."};
  v.items = {"1 La cripta", "2 El almacén", "3 El laboratorio", "4 Las entrañas", "5 La fortaleza", "Volver"};
  v.sel = 5;
  return v;
}

// Centre lines of boxes are compared against half the window width, since column, list, logo and
// lines are all centred in it.
double centreX(const ui::CssRect& r) { return r.x + r.w / 2; }

// A 64th of a device pixel: how finely a browser keeps lengths.
constexpr double kLayoutUnit = 1.0 / 64;

using MenuLayoutTest = MenuDraw;

TEST_F(MenuLayoutTest, EntriesStackOneLineHeightApartInAListAsWideAsTheWidestEntry) {
  struct Case {
    double w, h, scale;
    // For example, 1400 px gives 61.6, held to 34; 500 gives 22; 300 gives 13.2, raised to 21; 600
    // gives 26.4. A device scale of 1.25 leaves the CSS size at 34.
    double size; // 4.4 % of the window width, kept within 21 and 34
  };
  const Case cases[] = {
      {1400, 800, 1, 34}, {500, 700, 1, 22}, {300, 500, 1, 21}, {600, 500, 1, 26.4}, {1400, 800, 1.25, 34}};
  const ui::MenuView view = titleView();
  for (const Case& c : cases) {
    const ui::PaintContext ctx = window(c.w, c.h, c.scale);
    const ui::MenuLayout L = lay(view, ctx);
    ASSERT_EQ(L.entries.size(), view.items.size());
    double widest = 0;
    for (size_t i = 0; i < view.items.size(); ++i) {
      const ui::MenuEntry& e = L.entries[i];
      // Each label is shaped again at the case's device scale, so its width is the one the layout
      // measured and the widths below compare exactly.
      const ui::ShapedLine line = engine().shape({ui::FontFamily::Bungee, 400, c.size}, view.items[i], c.scale);
      EXPECT_DOUBLE_EQ(e.label.shaped.font.size, c.size) << c.w;
      // The line height is 1.18 of the font size, 40.12 px at 34. Two 64ths of a pixel allow for
      // lengths held to the layout unit.
      EXPECT_NEAR(e.box.h, 1.18 * c.size, 2 * kLayoutUnit) << c.w;
      EXPECT_NEAR(e.box.y, L.entries[0].box.y + double(i) * e.box.h, 1e-9) << "stacked, no gaps";
      // Each entry leaves 54 px on the left, where the label starts and the skull sits, and 6 px
      // after the label. Its width follows its own label, not the list's.
      EXPECT_NEAR(e.box.w, 54 + line.width + 6, 1e-9);
      EXPECT_DOUBLE_EQ(e.box.x, L.list.x) << "aligned to the list's left edge";
      EXPECT_DOUBLE_EQ(e.label.x, e.box.x + 54);
      EXPECT_DOUBLE_EQ(e.label.baseline, e.box.y + line.baselineIn(e.box.h));
      widest = std::max(widest, line.width);
    }
    // The list is the widest label plus those same 60 px, so the widest entry fills it exactly.
    EXPECT_NEAR(L.list.w, widest + 60, 1e-9) << c.w;
    EXPECT_NEAR(centreX(L.list), c.w / 2, 1e-9) << "centred in the column, which is centred";
    // The title screen has four entries, and the list is exactly their stacked heights.
    EXPECT_NEAR(L.list.h, 4 * L.entries[0].box.h, 1e-9);
  }
}

TEST_F(MenuLayoutTest, TheTitleIsFivePercentOfTheWindowWidthWithinItsBounds) {
  struct Case {
    double w, size;
  };
  // The title is 5 % of the width, held to [24, 38]. 1400 gives 70, held to 38; 760 gives exactly
  // 38; 600 gives 30; 500 gives 25; 400 gives 20, raised to 24.
  const Case cases[] = {{1400, 38}, {760, 38}, {600, 30}, {500, 25}, {400, 24}};
  for (const Case& c : cases) {
    const ui::MenuLayout L = lay(deathView(), window(c.w, 700));
    ASSERT_FALSE(L.title.empty());
    EXPECT_DOUBLE_EQ(L.title[0].shaped.font.size, c.size) << c.w;
  }
}

TEST_F(MenuLayoutTest, TheLogoIsScaledToFitItsBoxWithoutDistortion) {
  struct Case {
    double w, h;
    bool compact;
    double boxW, drawnW, drawnH;
  };
  // The box is min(640, 94 % of the column) wide and as tall as that width asks, up to the
  // limit; a limited box shows the picture at the limit's height, narrower than the box.
  // 1400 x 800: column 680, box 639.2 wide asking 306.82 high, limits 304 and 136.
  // 500 x 700: column 468, box 439.92 wide asking 211.16 high, limits 266 and 119.
  // clang-format off
  const Case cases[] = {
    {1400, 800, false, 639.2,  633.3333, 304},
    {1400, 800, true,  639.2,  283.3333, 136},
    {500,  700, false, 439.92, 439.92,   211.1616},
    {500,  700, true,  439.92, 247.9167, 119},
  };
  // clang-format on
  for (const Case& c : cases) {
    ui::MenuView view = titleView();
    view.compact = c.compact;
    // The picture's ratio is 639.2 / 306.82, about 2.083. Held to 304 high, it is drawn 304 x
    // 2.083 = 633.33 wide. Where the limit is not reached (500 x 700 full), it fills the box's
    // width at the height that width asks.
    const ui::MenuLayout L = lay(view, window(c.w, c.h));
    EXPECT_NEAR(L.logoBox.w, c.boxW, 1e-4) << c.w << (c.compact ? " compact" : "");
    EXPECT_NEAR(L.logo.w, c.drawnW, 1e-4) << c.w << (c.compact ? " compact" : "");
    EXPECT_NEAR(L.logo.h, c.drawnH, 1e-4) << c.w << (c.compact ? " compact" : "");
    // The box is only as tall as the drawn picture, so the next piece starts right under the logo
    // and not under the box's asked height.
    EXPECT_DOUBLE_EQ(L.logoBox.h, L.logo.h);
    EXPECT_DOUBLE_EQ(L.logo.y, L.logoBox.y);
    EXPECT_NEAR(centreX(L.logo), c.w / 2, 1e-9);
    EXPECT_DOUBLE_EQ(L.logoBox.y, L.column.y) << "the column's first piece";
  }
}

TEST_F(MenuLayoutTest, TheHeadAndTheListKeepTheirMarginsAndLines) {
  const ui::MenuLayout L = lay(deathView(), window(1400, 800));
  ASSERT_EQ(L.title.size(), 1u);
  ASSERT_EQ(L.text.size(), 1u);
  ASSERT_TRUE(L.stats);
  const ui::ShapedLine title = engine().shape({ui::FontFamily::Bungee, 400, 38}, "Has caído", 1);
  const ui::ShapedLine text = engine().shape({ui::FontFamily::VT323, 400, 21}, deathView().head[1], 1);
  const ui::ShapedLine stats = engine().shape({ui::FontFamily::Silkscreen, 400, 14}, *deathView().stats, 1);

  // With a head, the spacing runs 4 + 2 from the logo to the title, 2 to the text, 4 to the
  // statistics and 14 to the list. Each line's box is its font's normal line height.
  EXPECT_DOUBLE_EQ(L.title[0].box.y, bottom(L.logoBox) + 4 + 2) << "the head 4 px down, the title 2 px inside it";
  EXPECT_DOUBLE_EQ(L.title[0].box.h, title.normalLineHeight);
  EXPECT_DOUBLE_EQ(L.title[0].baseline, L.title[0].box.y + title.normalBaseline);
  EXPECT_DOUBLE_EQ(L.text[0].box.y, bottom(L.title[0].box) + 2);
  EXPECT_DOUBLE_EQ(L.text[0].box.h, text.normalLineHeight);
  EXPECT_DOUBLE_EQ(L.stats->box.y, bottom(L.text[0].box) + 4);
  EXPECT_DOUBLE_EQ(L.stats->box.h, stats.normalLineHeight);
  EXPECT_DOUBLE_EQ(L.list.y, bottom(L.stats->box) + 14);
  // The statistics keep their four blanks between groups, so the laid-out width matches shaping
  // the whole string unchanged.
  EXPECT_DOUBLE_EQ(L.stats->shaped.width, stats.width) << "the four blanks between the groups kept";
  for (const ui::TextLine* line : {&L.title[0], &L.text[0], &*L.stats}) EXPECT_NEAR(centreX(line->box), 700, 1e-9);

  const ui::MenuLayout noHead = lay(titleView(), window(1400, 800));
  EXPECT_TRUE(noHead.title.empty());
  // Without a head, the list's 14 px margin is taken straight from the logo's bottom.
  EXPECT_DOUBLE_EQ(noHead.list.y, bottom(noHead.logoBox) + 14) << "no head, no head margin";
}

TEST_F(MenuLayoutTest, AHeadLineTooLongForTheColumnWrapsAtItsBlanks) {
  const ui::MenuView view = winView();
  const ui::MenuLayout L = lay(view, window(500, 700));
  ASSERT_EQ(L.text.size(), 2u);
  for (const ui::TextLine& line : L.text) {
    EXPECT_LE(line.shaped.width, L.column.w);
    EXPECT_NEAR(centreX(line.box), 250, 1e-9);
  }
  // Wrapped lines stack with no gap, each as tall as its own box.
  EXPECT_DOUBLE_EQ(L.text[1].box.y, bottom(L.text[0].box));
  // The first line takes as many words as fit: one more would not.
  const ui::FontDesc font{ui::FontFamily::VT323, 400, 21};
  const double first = L.text[0].shaped.width, second = L.text[1].shaped.width;
  const double whole = engine().shape(font, view.head[1], 1).width;
  EXPECT_GT(whole, L.column.w);
  // The two halves plus one blank's width give the whole line's width, within 0.01 px. The break
  // therefore drops exactly the one blank it fell on.
  EXPECT_NEAR(first + second + engine().shape(font, " ", 1).width, whole, 0.01) << "no word lost or repeated";
  // The statistics follow the last wrapped line, not the first, so wrapping pushes everything
  // below it down.
  EXPECT_DOUBLE_EQ(L.stats->box.y, bottom(L.text[1].box) + 4);
}

TEST_F(MenuLayoutTest, ALineWiderThanTheColumnStartsAtItsLeftAndOverflowsOnTheRight) {
  ui::MenuView oneWord = deathView();
  oneWord.head[0] = "Superconfabulación"; // one word: no blank to break at
  struct Case {
    const char* what;
    ui::MenuView view;
    double w;
    // Each case picks its overflowing line through a function pointer, so the same checks run on
    // the statistics and on a title.
    const ui::TextLine& (*line)(const ui::MenuLayout&);
  };
  const Case cases[] = {
      {"the victory's statistics", winView(), 320,
       [](const ui::MenuLayout& L) -> const ui::TextLine& { return *L.stats; }},
      {"a title of one long word", oneWord, 240,
       [](const ui::MenuLayout& L) -> const ui::TextLine& { return L.title[0]; }},
  };
  for (const Case& c : cases) {
    const ui::MenuLayout L = lay(c.view, window(c.w, 480));
    const ui::TextLine& line = c.line(L);
    // The line must really be wider than the column, or the left-alignment checks below would
    // prove nothing.
    ASSERT_GT(line.shaped.width, L.column.w) << c.what;
    EXPECT_DOUBLE_EQ(line.x, L.column.x) << c.what;
    EXPECT_DOUBLE_EQ(line.box.x, L.column.x) << c.what;
    // The same line in a column wide enough is centred.
    const ui::MenuLayout wide = lay(c.view, window(1400, 800));
    // In 1400 x 800 the same line fits, and the left placement above applies only to lines wider
    // than their column.
    EXPECT_NEAR(centreX(c.line(wide).box), 700, 1e-9) << c.what;
  }
}

TEST_F(MenuLayoutTest, TheControlsTableIsAGridBelowTheList) {
  const ui::MenuView view = controlsView();
  const ui::MenuLayout L = lay(view, window(1400, 800));
  ASSERT_TRUE(L.panel);
  ASSERT_EQ(L.rows.size(), view.panelRows.size());
  const ui::FontDesc keyFont{ui::FontFamily::Silkscreen, 400, 13}, whatFont{ui::FontFamily::VT323, 400, 21};
  double keyW = 0, whatW = 0;
  for (const ui::ControlsRow& row : view.panelRows) {
    keyW = std::max(keyW, engine().shape(keyFont, row.key, 1).width);
    whatW = std::max(whatW, engine().shape(whatFont, row.what, 1).width);
  }
  const ui::CssRect& panel = *L.panel;
  // Around the table there are 12 px above it, 2 + 16 px on each side, and an 18 px gap between
  // the widest key and the widest description.
  EXPECT_DOUBLE_EQ(panel.y, bottom(L.list) + 12);
  EXPECT_NEAR(panel.w, 2 * (2 + 16) + keyW + 18 + whatW, 1e-9);
  EXPECT_NEAR(centreX(panel), 700, 1e-9);
  // Rows start 2 + 12 px inside the panel's top and are 4 px apart. The loop carries `y` from row
  // to row, so one bad height shifts every later row.
  double y = panel.y + 2 + 12;
  for (size_t i = 0; i < L.rows.size(); ++i) {
    const ui::PanelRow& row = L.rows[i];
    const ui::ShapedLine key = engine().shape(keyFont, view.panelRows[i].key, 1);
    const ui::ShapedLine what = engine().shape(whatFont, view.panelRows[i].what, 1);
    ASSERT_EQ(row.what.size(), 1u) << "wide enough for every description on one line";
    EXPECT_DOUBLE_EQ(row.box.y, y) << i;
    // A row is as tall as its taller column: the key line pushed down 4 px, or the description
    // line.
    EXPECT_DOUBLE_EQ(row.box.h, std::max(4 + key.normalLineHeight, what.normalLineHeight)) << i;
    EXPECT_DOUBLE_EQ(row.key.box.y, row.box.y + 4) << "key names sit 4 px lower";
    EXPECT_DOUBLE_EQ(row.key.baseline, row.key.box.y + key.normalBaseline);
    EXPECT_DOUBLE_EQ(row.what[0].box.y, row.box.y);
    EXPECT_DOUBLE_EQ(row.key.x, panel.x + 2 + 16);
    EXPECT_NEAR(row.what[0].x, row.key.x + keyW + 18, 1e-9) << "the descriptions start after the widest key";
    y += row.box.h + 4;
  }
  // The loop adds 4 after the last row, which the bottom does not have, so 4 comes back off before
  // the 12 + 2 px below the rows.
  EXPECT_NEAR(bottom(panel), y - 4 + 12 + 2, 1e-9);
  ASSERT_FALSE(L.hint.empty());
  EXPECT_DOUBLE_EQ(L.hint[0].box.y, bottom(panel) + 16);
  // The content height runs from the column's top, the logo, to the hint's last line, and the
  // centring and scroll limits use it.
  EXPECT_DOUBLE_EQ(L.contentHeight, bottom(L.hint.back().box) - L.column.y);
}

TEST_F(MenuLayoutTest, ANarrowTableWrapsItsDescriptionsInTheColumnLeft) {
  const ui::MenuView view = controlsView();
  const ui::MenuLayout L = lay(view, window(300, 700));
  ASSERT_TRUE(L.panel);
  // In a 300 px window the table's natural width is too wide, so it is held to the column.
  EXPECT_NEAR(L.panel->w, L.column.w, 1e-9) << "as wide as the column allows";
  // Descriptions must wrap before this edge: the panel's right side, less the same 2 + 16 px kept
  // on the left.
  const double columnRight = right(*L.panel) - 2 - 16;
  size_t wrapped = 0;
  for (const ui::PanelRow& row : L.rows) {
    wrapped += row.what.size() > 1;
    for (const ui::TextLine& line : row.what) EXPECT_LE(right(line.box), columnRight + 1e-9);
    EXPECT_DOUBLE_EQ(row.box.h, bottom(row.what.back().box) - row.box.y);
  }
  // At least one description must wrap here, or the test would not reach the wrapping path.
  EXPECT_GT(wrapped, 0u);
}

TEST_F(MenuLayoutTest, TheHintLineIsTheFourGroupsAndNotOnTouchScreens) {
  const ui::MenuLayout desk = lay(titleView(), window(1400, 800));
  ASSERT_EQ(desk.hint.size(), 1u);
  // Groups are joined by a space, two no-break spaces and a space. The no-break spaces keep the
  // gap from collapsing when shaped.
  const std::string gap = " \u00A0\u00A0 ";
  const std::string hint = "↑ ↓ elegir" + gap + "← → ajustar" + gap + "Enter aceptar" + gap + "Esc volver";
  const ui::ShapedLine line = engine().shape({ui::FontFamily::VT323, 400, 18}, hint, 1);
  EXPECT_DOUBLE_EQ(desk.hint[0].shaped.width, line.width);
  EXPECT_DOUBLE_EQ(desk.hint[0].box.h, line.normalLineHeight) << "the arrows' face grows the line";
  EXPECT_DOUBLE_EQ(desk.hint[0].box.y, bottom(desk.list) + 16);
  EXPECT_NEAR(centreX(desk.hint[0].box), 700, 1e-9);

  const ui::MenuLayout touch = lay(titleView(), window(1400, 800, 1, true));
  EXPECT_TRUE(touch.hint.empty());
  // On a touch screen there is no hint, so the content ends at the list's bottom.
  EXPECT_DOUBLE_EQ(touch.contentHeight, bottom(touch.list) - touch.column.y);
}

TEST_F(MenuLayoutTest, TheHintBreaksOnlyBetweenItsFourGroups) {
  std::vector<std::string> groups;
  // The hint constant is split at each gap. `at` becomes npos on the last group, which is taken
  // whole before the loop stops.
  for (std::string_view rest = ui::kMenuHint;;) {
    const size_t at = rest.find(ui::kMenuHintGap);
    groups.emplace_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + ui::kMenuHintGap.size());
  }
  ASSERT_EQ(groups, (std::vector<std::string>{"↑ ↓ elegir", "← → ajustar", "Enter aceptar", "Esc volver"}));
  const ui::FontDesc font{ui::FontFamily::VT323, 400, 18};
  auto joined = [&](size_t from, size_t to) {
    std::string s = groups[from];
    for (size_t i = from + 1; i < to; ++i) s += std::string(ui::kMenuHintGap) + groups[i];
    return s;
  };
  struct Case {
    double w;
    size_t lines;
  };
  // 1400 and 500 px hold all four groups on one line, 360 and 320 px hold two lines, and 200 px
  // holds one group per line.
  for (const Case& c : {Case{1400, 1}, Case{500, 1}, Case{360, 2}, Case{320, 2}, Case{200, 4}}) {
    const ui::MenuLayout L = lay(titleView(), window(c.w, 900));
    ASSERT_EQ(L.hint.size(), c.lines) << c.w;
    // Each line is whole groups, in order, the gap between two lines dropped.
    size_t next = 0;
    for (const ui::TextLine& line : L.hint) {
      size_t end = next + 1;
      while (end <= groups.size() && engine().shape(font, joined(next, end), 1).width < line.shaped.width - 1e-9) ++end;
      ASSERT_LE(end, groups.size()) << c.w;
      EXPECT_DOUBLE_EQ(line.shaped.width, engine().shape(font, joined(next, end), 1).width) << c.w;
      next = end;
    }
    EXPECT_EQ(next, groups.size()) << c.w << ": every group shown once";
  }
}

// Scroll 200 is asked for, yet content that fits must ignore it and show no overflow.
TEST_F(MenuLayoutTest, ContentThatFitsIsCentredInThePaddedArea) {
  for (const ui::MenuView& view : {titleView(), controlsView(), deathView()}) {
    const ui::PaintContext ctx = window(1400, 800);
    const ui::MenuLayout L = lay(view, ctx, 200);
    EXPECT_DOUBLE_EQ(L.maxScroll, 0);
    EXPECT_DOUBLE_EQ(L.scroll, 0) << "nothing to scroll";
    // 16 px padding above and below. The play area is 800 - 64 = 736 high, and the content sits
    // centred in the 704 px between the paddings.
    EXPECT_NEAR(L.column.y, 16 + (ctx.playArea.h - 32 - L.contentHeight) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(L.column.w, 680);
    // The column is 680 wide and centred: (1400 - 680) / 2 = 360.
    EXPECT_DOUBLE_EQ(L.column.x, 360);
  }
}

TEST_F(MenuLayoutTest, ContentTallerThanTheAreaStartsAtTheTopAndScrollsWithinItsOverflow) {
  const ui::PaintContext ctx = window(500, 300);
  const ui::MenuView view = controlsView();
  const ui::MenuLayout top = lay(view, ctx);
  ASSERT_GT(top.contentHeight, ctx.playArea.h - 32);
  // The overflow is the content plus 32 px of padding beyond the play area. Scroll 0 puts the
  // column at the top padding.
  EXPECT_NEAR(top.maxScroll, top.contentHeight + 32 - ctx.playArea.h, 1e-9);
  EXPECT_DOUBLE_EQ(top.column.y, 16);

  struct Case {
    double asked, applied;
  };
  // The asked scroll is held to [0, maxScroll]: 40 stays, -5 becomes 0, and 10000 becomes the
  // overflow.
  const Case cases[] = {{40, 40}, {-5, 0}, {1e4, top.maxScroll}};
  for (const Case& c : cases) {
    const ui::MenuLayout L = lay(view, ctx, c.asked);
    EXPECT_DOUBLE_EQ(L.scroll, c.applied) << c.asked;
    EXPECT_NEAR(L.column.y, 16 - c.applied, 1e-9);
    EXPECT_NEAR(L.entries[0].box.y, top.entries[0].box.y - c.applied, 1e-9);
    EXPECT_NEAR(L.panel->y, top.panel->y - c.applied, 1e-9);
    ASSERT_TRUE(L.skull);
    EXPECT_NEAR(L.skull->y, top.skull->y - c.applied, 1e-9);
  }
  const ui::MenuLayout end = lay(view, ctx, 1e4);
  // At full scroll the last hint line ends 16 px above the area's bottom, as the top padding stays
  // above at scroll 0.
  EXPECT_NEAR(bottom(end.hint.back().box), ctx.playArea.h - 16, 1e-9) << "the bottom padding stays below";
}

TEST_F(MenuLayoutTest, AScrollBarShowsTheShareInViewWhereTheContentIsScrolled) {
  const ui::PaintContext ctx = window(500, 300);
  const ui::CssRect& area = ctx.playArea;
  const ui::MenuLayout top = lay(controlsView(), ctx);
  ASSERT_GT(top.maxScroll, 0);
  ASSERT_TRUE(top.scrollTrack);
  const ui::CssRect track = *top.scrollTrack;
  EXPECT_DOUBLE_EQ(right(track), 500 - ui::kScrollBarInset) << "down the area's right edge";
  EXPECT_DOUBLE_EQ(track.w, ui::kScrollBarW);
  EXPECT_DOUBLE_EQ(track.y, area.y + ui::kScrollBarInset);
  EXPECT_DOUBLE_EQ(bottom(track), bottom(area) - ui::kScrollBarInset);
  EXPECT_GE(track.x, right(top.column)) << "over the padding, not the column";
  // The thumb's share of the track is the area's share of area plus overflow. If the overflow
  // equalled the area, the thumb would be half the track.
  const double thumbH = track.h * area.h / (area.h + top.maxScroll);
  struct Case {
    double scroll, at; // the share of the track's free length above the thumb
  };
  // The thumb moves in the track's free length, `track.h - thumbH`, in proportion to scroll /
  // maxScroll.
  for (const Case& c : {Case{0, 0}, Case{top.maxScroll / 2, 0.5}, Case{top.maxScroll, 1}}) {
    const ui::MenuLayout L = lay(controlsView(), ctx, c.scroll);
    ASSERT_TRUE(L.scrollThumb);
    EXPECT_NEAR(L.scrollThumb->h, thumbH, 1e-9) << c.scroll;
    EXPECT_NEAR(L.scrollThumb->y, track.y + c.at * (track.h - thumbH), 1e-9) << c.scroll;
    EXPECT_DOUBLE_EQ(L.scrollThumb->x, track.x);
  }
  const ui::MenuLayout fits = lay(controlsView(), window(1400, 800));
  EXPECT_FALSE(fits.scrollTrack) << "content that fits has no bar";
  EXPECT_FALSE(fits.scrollThumb);
}

TEST_F(MenuLayoutTest, TheExtentIsEachEntryWithThePaddingAsIfScrolledToTheTop) {
  const ui::MenuView levels = levelsView();
  const ui::PaintContext ctx = window(800, 450);
  const ui::MenuLayout top = lay(levels, ctx);
  ASSERT_GT(top.maxScroll, 0);
  ASSERT_GT(bottom(top.entries.back().box), bottom(ctx.playArea)) << "\"Volver\" is out of view at the top";
  // The extent is measured as at scroll 0 whatever the layout's scroll, each entry widened by 16
  // px of padding above and below.
  for (double scroll : {0.0, 40.0, 1e4}) {
    const ui::MenuExtent e = ui::extentOf(lay(levels, ctx, scroll));
    EXPECT_DOUBLE_EQ(e.viewTop, ctx.playArea.y);
    EXPECT_DOUBLE_EQ(e.viewBottom, bottom(ctx.playArea));
    EXPECT_DOUBLE_EQ(e.maxScroll, top.maxScroll);
    ASSERT_EQ(e.entries.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(e.entries[i].first, top.entries[i].box.y - 16, 1e-9) << scroll;
      EXPECT_NEAR(e.entries[i].second, bottom(top.entries[i].box) + 16, 1e-9) << scroll;
    }
  }
  // Revealed, "Volver" keeps the padding below it, and the overflow is enough for that.
  const double reveal = ui::extentOf(top).entries.back().second - bottom(ctx.playArea);
  ASSERT_LE(reveal, top.maxScroll);
  const ui::MenuLayout shown = lay(levels, ctx, reveal);
  EXPECT_NEAR(bottom(shown.entries.back().box), bottom(ctx.playArea) - 16, 1e-9);
}

TEST_F(MenuLayoutTest, TheSkullSitsOnTheSelectedEntry) {
  ui::MenuView view = titleView();
  for (double scale : {1.0, 1.25})
    for (int sel = 0; sel < 4; ++sel) {
      view.sel = sel;
      const ui::MenuLayout L = lay(view, window(1400, 800, scale));
      ASSERT_TRUE(L.skull);
      const ui::CssRect& box = L.entries[size_t(sel)].box;
      EXPECT_DOUBLE_EQ(L.skull->w, 40);
      EXPECT_DOUBLE_EQ(L.skull->h, 40);
      // The skull is 40 px square and sits 4 px into the entry's 54 px left room.
      EXPECT_DOUBLE_EQ(L.skull->x, box.x + 4);
      // Centred on the entry, then raised by 4 % of its own 40 px.
      EXPECT_NEAR(L.skull->y + 20, box.y + box.h / 2 - 1.6, 1e-9) << sel;
    }
  view.items.clear();
  // With no entries there is nothing to point at, so the layout gives no skull.
  EXPECT_FALSE(lay(view, window(1400, 800)).skull) << "no entry, no cursor";
}

TEST_F(MenuLayoutTest, PointsHitTheEntryUnderThemAndNothingElse) {
  const ui::PaintContext ctx = window(1400, 800);
  const ui::MenuLayout L = lay(titleView(), ctx);
  const ui::CssRect& first = L.entries[0].box;
  const ui::CssRect& second = L.entries[1].box;
  const ui::CssRect& shortest = L.entries[2].box; // "Opciones"
  ASSERT_LT(shortest.w, L.list.w);
  struct Case {
    const char* what;
    double x, y;
    std::optional<int> entry;
  };
  // An entry's top edge is inside it and its bottom edge is not. A hit reaches only to each
  // entry's own right edge, not the list's, so past "Opciones"'s end hits nothing.
  const Case cases[] = {
      {"the middle of the first", centreX(first), first.y + first.h / 2, 0},
      {"the cursor's room", first.x + 1, first.y + 1, 0},
      {"the top edge of the second", centreX(second), second.y, 1},
      {"just above the second", centreX(second), second.y - 0.01, 0},
      {"just left of the list", first.x - 0.01, first.y + 5, std::nullopt},
      {"past a short entry's end", right(shortest) + 2, shortest.y + 5, std::nullopt},
      {"within a short entry's end", right(shortest) - 0.01, shortest.y + 5, 2},
      {"above the list", centreX(first), first.y - 0.01, std::nullopt},
      {"below the list", centreX(first), bottom(L.list), std::nullopt},
      {"on the logo", 700, L.logo.y + L.logo.h / 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::entryAt(L, c.x, c.y), c.entry) << c.what;

  // Scrolled, an entry can hang below the area: only its visible part answers.
  const ui::PaintContext small = window(500, 300);
  const ui::MenuLayout scrolled = lay(titleView(), small);
  const ui::CssRect& last = scrolled.entries.back().box;
  ASSERT_GT(bottom(last), bottom(small.playArea));
  ASSERT_LT(last.y, bottom(small.playArea));
  // Half a pixel above the area's bottom hits the hanging entry, and half a pixel below misses it.
  EXPECT_EQ(ui::entryAt(scrolled, centreX(last), bottom(small.playArea) - 0.5), 3);
  EXPECT_EQ(ui::entryAt(scrolled, centreX(last), bottom(small.playArea) + 0.5), std::nullopt);
}

TEST(MenuLogoEase, EaseIsCssCubicBezier) {
  struct Case {
    double t, eased;
  };
  // cubic-bezier(0.25, 0.1, 0.25, 1), worked out independently.
  const Case cases[] = {{0, 0}, {0.25, 0.4085106}, {0.4, 0.6825405}, {0.5, 0.8024034}, {1, 1}};
  for (const Case& c : cases) EXPECT_NEAR(ui::css::ease(c.t), c.eased, 1e-6) << c.t;
}

// `at(target, now)` starts a new ease from the current value whenever the target changes. `jump`
// sets the value with no ease. The full-to-compact run takes 250 ms, starting at 1000 and done at
// 1250, and 1125 is halfway through.
TEST(MenuLogoEase, TheLogoLimitEasesToANewTargetAndTurnsBackSooner) {
  ui::EasedValue v{ui::kLogoTransitionMs};
  v.jump(ui::kLogoLimitFull);
  EXPECT_DOUBLE_EQ(v.at(ui::kLogoLimitFull, 0), ui::kLogoLimitFull);
  EXPECT_FALSE(v.running(0));

  const double span = ui::kLogoLimitCompact - ui::kLogoLimitFull;
  EXPECT_DOUBLE_EQ(v.at(ui::kLogoLimitCompact, 1000), ui::kLogoLimitFull) << "starts where it stood";
  EXPECT_NEAR(v.at(ui::kLogoLimitCompact, 1125), ui::kLogoLimitFull + span * 0.8024034, 1e-6);
  EXPECT_TRUE(v.running(1125));
  EXPECT_DOUBLE_EQ(v.at(ui::kLogoLimitCompact, 1250), ui::kLogoLimitCompact);
  EXPECT_FALSE(v.running(1250));

  // Back to the full logo, and 100 ms in, to the compact one again: the way back takes only as
  // long as the way come.
  EXPECT_DOUBLE_EQ(v.at(ui::kLogoLimitFull, 2000), ui::kLogoLimitCompact);
  // At 2100 the ease back to full is 100 of 250 ms in, t = 0.4, so it has covered 0.6825 of the
  // span.
  const double turned = v.at(ui::kLogoLimitCompact, 2100);
  EXPECT_NEAR(turned, ui::kLogoLimitCompact - span * 0.6825405, 1e-6);
  // Turning back takes only the share of 250 ms already covered, 250 × 0.6825 ≈ 170.6 ms. Its
  // midpoint eases 0.8024 of the way from `turned`.
  const double shortened = 250 * 0.6825405;
  EXPECT_NEAR(v.at(ui::kLogoLimitCompact, 2100 + shortened / 2), turned + (ui::kLogoLimitCompact - turned) * 0.8024034,
              1e-6);
  EXPECT_TRUE(v.running(2100 + shortened - 1));
  EXPECT_FALSE(v.running(2100 + shortened + 1));
  EXPECT_DOUBLE_EQ(v.at(ui::kLogoLimitCompact, 2100 + shortened + 1), ui::kLogoLimitCompact);
}

} // namespace
