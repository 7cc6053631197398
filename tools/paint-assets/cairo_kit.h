// What paint-assets' pictures share: the game's palette, gradients and shapes, paths drawn again,
// the fire of the logo and the icons, rivets, and the writers of their files. Raw Cairo on the
// game's Canvas; never the game's rules.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace paint_assets {

constexpr double kPi = 3.14159265358979323846;

// The game's palette.
constexpr unsigned kUmber = 0x120a07, kBrown = 0x1a100c, kBone = 0xe8dcc0, kBrass = 0xe0a93f, kBlood = 0xb3261e;
constexpr unsigned kOrange = 0xff7a1a, kYellow = 0xffd23a, kFlame = 0xff4a10, kWhiteHot = 0xfff6d8;
constexpr unsigned kEmber = 0x6e1208, kSoot = 0x0a0604;
// The warlord's colours, shared with his banners.
constexpr unsigned kGreen = 0x26462a, kGreenDark = 0x142a16, kGreenLight = 0x3a6236, kGreenShine = 0x5c8a50;
constexpr unsigned kGold = 0xc9a24a, kGoldDark = 0x8a6a2a, kGoldShine = 0xf2d98a;
constexpr unsigned kSteel = 0xc4c8d0, kSteelDark = 0x5c616c, kLeather = 0x5a3a22;

struct Stop {
  double at;
  unsigned color;
  double alpha = 1;
};

void rgb(cairo_t* cr, unsigned c, double a = 1);
void linear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void radial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1,
            std::initializer_list<Stop> stops);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct Point {
  double x, y;
};
// A closed path through `points`, in place of the current path.
void polygon(cairo_t* cr, std::initializer_list<Point> points);

// Draws `path` (kept in device space) again at an offset.
void appendAt(cairo_t* cr, const cairo_path_t* path, double dx, double dy);
// Fills the part of the current clip that `path` moved by (dx, dy) does not cover: the rim a light
// or a shadow catches on one side of a shape.
void fillOutsideShifted(cairo_t* cr, const cairo_path_t* path, double dx, double dy);
// Within the current path, `path` as drawn: a lit rim `lit` px deep along its top and a scorched
// one `scorched` px deep along its bottom. Consumes the current path.
void bevel(cairo_t* cr, const cairo_path_t* path, double lit, double scorched);

// The alpha of pixel (x, y); zero outside the canvas.
unsigned alphaAt(const gfx::Canvas& c, int x, int y);

// False when the file cannot be written whole.
bool writeBytes(const std::filesystem::path& out, std::span<const uint8_t> bytes);
// Lossless WebP of the canvas's straight-alpha pixels.
bool writeWebp(const gfx::Canvas& c, const std::string& out);

struct Flame {
  double x, y, w, h, sway;
};

// One tongue of fire, base centred on (x, y): the body bellies away from the lean and the tip
// whips towards it, which is what makes it read as flame rather than a spike.
void tongue(cairo_t* cr, double x, double y, double w, double h, double sway);
// Every flame again on its own base, narrowed by shrinkW and shortened by shrinkH, graded upwards
// through `stops`: one layer of the fire, the hotter ones smaller and painted later.
void paintFlames(cairo_t* cr, const std::vector<Flame>& flames, double shrinkW, double shrinkH,
                 std::initializer_list<Stop> stops);
// A spark of radius r glowing out to 3r, at opacity a.
void ember(cairo_t* cr, double x, double y, double r, double a);
// A domed steel rivet with its shadow.
void rivet(cairo_t* cr, double x, double y, double r);

} // namespace paint_assets
