// The scene renderer on a real context: Lambert meshes under ambient and point lights, textures
// and fog, sprites and their blending, and what it keeps on the GPU between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "gfx/canvas.h"
#include "gfx/gl/scene_renderer.h"
#include "gfx/scene/scene.h"
#include "tests/gl_fixture.h"

namespace {

// ---- Lambert meshes ------------------------------------------------------------------------

TEST_F(Gl, AmbientLightScalesTheTexelTimesTheMaterialColour) {
  // The expected colour multiplies texel, material and ambient channel by channel, each over 255,
  // then by the intensity: in the second row red is 192 × 128/255 × 106/255 × 0.55, about 22.
  struct Case {
    const char* texel;
    uint32_t material, ambient;
    double intensity;
  } cases[] = {
      {"#c08040", 0xffffff, 0xffffff, 1},
      {"#c08040", 0x80ff40, 0x6a4a3a, 0.55},
      {"#c08040", 0xffffff, 0xffffff, 2}, // over-bright values clamp in the target
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.ambient = {c.ambient, c.intensity};
    rig.plane(rig.solid(c.texel), 2, 2, {0, 0, 0}, c.material);
    gfx::SceneRenderer r;
    Target t(64, 64);
    // c.texel + 1 skips the '#' so stoul reads only the hex digits.
    const Rgb tex = hexRgb(uint32_t(std::stoul(c.texel + 1, nullptr, 16))), mat = hexRgb(c.material),
              amb = hexRgb(c.ambient);
    const Rgb want{tex.r * mat.r / 255 * amb.r / 255 * c.intensity, tex.g * mat.g / 255 * amb.g / 255 * c.intensity,
                   tex.b * mat.b / 255 * amb.b / 255 * c.intensity};
    // Samples the centre pixel of the 64 x 64 target, which the plane covers.
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), want)) << c.texel << " ambient " << c.intensity;
  }
}

// The plane's four corners lie at the same distance from a light on its axis, so the whole
// face takes the value lit at its vertices.
TEST_F(Gl, PointLightsAddTheirAttenuatedLightAtTheVertices) {
  // want is intensity × (1 − d/distance)^decay × cos, with d the distance from the light to a
  // corner and cos the light's height over d: a 2-wide plane with the light 1 above has corners at
  // d = √3, which gives the first row's value. Light is taken at the vertices only: in the last
  // row each corner lies √50.25, about 7.1, from the light, past 6, so even the centre gets
  // nothing.
  struct Case {
    const char* what;
    double width, height; // of the plane, and of the light over its centre
    double distance, decay, intensity;
    bool lamp;      // the player's lamp rather than a level light
    bool obliquely; // seen from the side: the lighting must not change
    double want;
  } cases[] = {
      {"falls off with distance and decay", 2, 1, 6, 1.5, 0.9, false, false,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"the same seen obliquely", 2, 1, 6, 1.5, 0.9, false, true,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"the lamp lights like a level light", 2, 1, 6, 1.5, 0.9, true, false,
       0.9 * std::pow(1 - std::sqrt(3.0) / 6, 1.5) / std::sqrt(3.0)},
      {"distance 0 has no fall-off", 2, 3, 0, 1.5, 1, false, false, 3 / std::sqrt(11.0)},
      {"decay 0 has no cut-off", 2, 3, 2, 0, 1, false, false, 3 / std::sqrt(11.0)},
      {"a light behind the face adds nothing", 2, -1, 6, 1, 1, false, false, 0},
      {"a wide face is lit through its far corners only", 10, 0.5, 6, 1, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.ambient = {0x000000, 0};
    // From (3, 0, 4), turned by asin 0.6, the camera looks along (−0.6, 0, −0.8) and reaches the
    // origin after 5 units, so the centre pixel stays on the plane's centre.
    if (c.obliquely) {
      rig.s.camera.position = {3, 0, 4};
      rig.s.camera.rotation = {0, std::asin(0.6), 0};
    }
    rig.plane(rig.solid("#ffffff"), c.width, c.width, {0, 0, 0}, 0xffffff);
    // The light stands c.height over the plane's centre; a negative height puts it behind the
    // face.
    const scene::PointLight light{0xffb040, c.intensity, c.distance, c.decay, {0, 0, c.height}};
    if (c.lamp)
      rig.s.playerLight = light;
    else
      rig.s.levelGroup->lights.push_back(light);
    gfx::SceneRenderer r;
    Target t(64, 64);
    const Rgb lc = hexRgb(0xffb040);
    // Each channel of the light's colour is scaled by the share found for the case.
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {lc.r * c.want, lc.g * c.want, lc.b * c.want}))
        << c.what;
  }
}

// Every face shows its picture upright and unmirrored from outside, the floor's top edge
// towards -z, and nothing from behind; v scales and the texture's repeat tile the picture.
TEST_F(Gl, FacesShowTheirPictureUprightAndTiledFromTheFrontOnly) {
  // The 4 x 4 picture has red top left, green top right, blue bottom left and white bottom right,
  // and the four samples lie in those quarters around the centre; _ is the background, which a
  // face seen from behind must leave untouched.
  const double q = std::numbers::pi / 2;
  enum Shape { Box, Floor, Ceiling };
  const Rgb R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W{255, 255, 255}, _ = hexRgb(Rig::kBackground);
  struct Sample {
    int x, y;
    Rgb want;
  };
  struct Case {
    const char* what;
    scene::Vec3 eye, turn; // the camera, looking at the centre
    Shape shape;
    double vScale, repeatU;
    Sample samples[4];
  } cases[] = {
      // clang-format off
      {"box +x",           { 5, 0, 0}, { 0,  q,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -x",           {-5, 0, 0}, { 0, -q,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box +y",           { 0, 5, 0}, {-q,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -y",           { 0,-5, 0}, { q,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box +z",           { 0, 0, 5}, { 0,  0,    0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"box -z",           { 0, 0,-5}, { 0,  2*q,  0}, Box,     1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"floor",            { 0, 4, 0}, {-q,  0,    0}, Floor,   1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"ceiling",          { 0,-4, 0}, { q,  0,    0}, Ceiling, 1, 1, {{28, 28, R}, {36, 28, G}, {28, 36, B}, {36, 36, W}}},
      {"floor from below", { 0,-4, 0}, { q,  0,    0}, Floor,   1, 1, {{28, 28, _}, {36, 28, _}, {28, 36, _}, {36, 36, _}}},
      {"v scaled twice",   { 0, 0, 5}, { 0,  0,    0}, Box,     2, 1, {{28, 26, R}, {28, 30, B}, {36, 34, G}, {36, 38, W}}},
      {"repeat 2 across",  { 0, 4, 0}, {-q,  0,    0}, Floor,   1, 2, {{26, 28, R}, {30, 28, G}, {34, 36, B}, {38, 36, W}}},
      // clang-format on
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.s.camera.position = c.eye;
    rig.s.camera.rotation = c.turn;
    scene::Texture t;
    t.width = t.height = 4;
    t.wrapS = t.wrapT = scene::Wrap::Repeat;
    t.repeatU = c.repeatU;
    const scene::TextureId id = rig.s.addTexture(t);
    // Quarter k is 2 x 2 texels at column 2 × (k % 2) and row 2 × (k / 2), so the colours run left
    // to right, then down.
    gfx::Canvas& g = rig.art.make(id, 4);
    const char* quadrants[] = {"#ff0000", "#00ff00", "#0000ff", "#ffffff"};
    for (int k = 0; k < 4; ++k) {
      g.setFillStyle(quadrants[k]);
      g.fillRect(2 * (k % 2), 2 * (k / 2), 2, 2);
    }
    scene::Group& grp = *rig.s.levelGroup;
    if (c.shape == Box) {
      // A 2-unit cube whose last field is the case's v scale: "v scaled twice" expects the whole
      // picture twice down the face, red over blue in its upper half and green over white in its
      // lower.
      grp.geometries.push_back({scene::Geometry::Kind::Box, 2, 2, 2, c.vScale});
      grp.meshes.push_back({0, rig.s.addMaterial({id}), {0, 0, 0}, 0});
    } else {
      grp.geometries.push_back({scene::Geometry::Kind::Plane, 2, 2, 0, 1});
      // The plane is turned a quarter one way for the floor and the other way for the ceiling;
      // seen from below, the floor must show only background.
      grp.meshes.push_back({0, rig.s.addMaterial({id}), {0, 0, 0}, c.shape == Floor ? -q : q});
    }
    gfx::SceneRenderer r;
    Target target(64, 64);
    const auto px = target.draw(r, rig.s, rig.art);
    // Tolerance 0: every sample must be exactly its quarter's colour.
    for (const Sample& sm : c.samples)
      EXPECT_TRUE(near(at(px, 64, sm.x, sm.y), sm.want, 0)) << c.what << " at " << sm.x << "," << sm.y;
  }
}

TEST_F(Gl, MagnifiedTexturesFollowTheirFilter) {
  // From 4 units a 2-unit plane spans pixels 24 to 40, so the centre of pixel 31 sits at u =
  // 7.5/16, about 0.469. In a 2-texel picture that is 2u − 0.5 = 0.4375 of the way from the black
  // texel's centre to the white one's, about 112 with linear filtering, while nearest picks black.
  struct Case {
    scene::Filter mag;
    double want; // just left of the middle of a black | white picture
  } cases[] = {{scene::Filter::Nearest, 0}, {scene::Filter::Linear, 255 * (2 * (31.5 - 24) / 16 - 0.5)}};
  for (const Case& c : cases) {
    Rig rig(4);
    scene::Texture t;
    t.width = t.height = 2;
    t.magFilter = c.mag;
    const scene::TextureId id = rig.s.addTexture(t);
    gfx::Canvas& g = rig.art.make(id, 2);
    g.setFillStyle("#000000");
    g.fillRect(0, 0, 1, 2);
    g.setFillStyle("#ffffff");
    g.fillRect(1, 0, 1, 2);
    rig.plane(id, 2, 2, {0, 0, 0});
    gfx::SceneRenderer r;
    Target target(64, 64);
    EXPECT_TRUE(near(at(target.draw(r, rig.s, rig.art), 64, 31, 32), {c.want, c.want, c.want}));
  }
}

// The fog share is the smoothstep of t = (depth − near) / (far − near), t² (3 − 2t): depth 3 gives
// t = 0.25 and a share of 0.15625, depth 4 gives 0.5, and depths below near give 0 and past far
// give 1.
TEST_F(Gl, FogRampsOnViewDepthAndNeverTouchesTheBackground) {
  struct Case {
    double depth; // of a white plane as wide as it is far, so it covers the middle half
    double fog;   // the fog's share at that depth, between near 2 and far 6
  } cases[] = {{1.5, 0}, {3, 0.25 * 0.25 * (3 - 2 * 0.25)}, {4, 0.5}, {7, 1}};
  for (const Case& c : cases) {
    Rig rig;
    rig.s.fog = {0xff2000, 2, 6};
    // Placed at z 5 − depth, so it lies depth units in front of the camera.
    rig.plane(rig.solid("#ffffff"), c.depth, c.depth, {0, 0, 5 - c.depth});
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    const Rgb want = mix({255, 255, 255}, hexRgb(0xff2000), c.fog);
    EXPECT_TRUE(near(at(px, 64, 32, 32), want)) << "centre at depth " << c.depth;
    // Pixel 18 lies farther from the eye along its ray but at the same view depth, so matching the
    // centre shows that fog follows depth, not distance.
    EXPECT_TRUE(near(at(px, 64, 18, 32), want)) << "the same planar depth off-centre, at depth " << c.depth;
    EXPECT_TRUE(near(at(px, 64, 2, 2), hexRgb(Rig::kBackground), 0)) << "background at depth " << c.depth;
  }
}

TEST_F(Gl, CameraTurnsAboutYThenTiltsAboutX) {
  Rig rig(0);
  const double yaw = 0.7, pitch = 0.4;
  rig.s.camera.rotation = {pitch, yaw, 0};
  // forward for the order Y, X, Z; the order X, Y, Z would look elsewhere
  const scene::Vec3 ahead{-std::sin(yaw) * std::cos(pitch) * 5, std::sin(pitch) * 5,
                          -std::cos(yaw) * std::cos(pitch) * 5};
  // Five units along the forward vector for yaw then pitch, about (−2.97, 1.95, −3.52): the sprite
  // lands at the centre only when the camera turns in that order, and the pixel at (32, 10) above
  // it must stay background.
  rig.sprite(rig.solid("#ffffff"), ahead, 0.5);
  gfx::SceneRenderer r;
  Target t(64, 64);
  const auto px = t.draw(r, rig.s, rig.art);
  EXPECT_TRUE(near(at(px, 64, 32, 32), {255, 255, 255}, 0));
  EXPECT_TRUE(near(at(px, 64, 32, 10), hexRgb(Rig::kBackground), 0));
}

// ---- sprites ---------------------------------------------------------------------------------

// From 4 units away a 2-unit square at the origin covers 16 x 16 pixels; rectangles are
// [x0, x1) x [y0, y1) in pixels from the top left.
TEST_F(Gl, SpriteSitsOnItsAnchorTurnsAboutItAndScales) {
  // From 4 units one unit spans 8 pixels, so a sprite scaled 2 is 16 pixels across, and centerX
  // and centerY choose the point of the picture that sits on the position, at pixel (32, 32). With
  // centerY 0 the bottom edge lies on row 32, giving rows 16 to 32; turned a quarter about that
  // foot, the square reaches left instead, over columns 16 to 32.
  struct Case {
    const char* what;
    double centerX, centerY, rotation, scaleX, scaleY;
    int x0, y0, x1, y1;
  } cases[] = {
      {"bottom edge on the position", 0.5, 0, 0, 2, 2, 24, 16, 40, 32},
      {"centred on the position", 0.5, 0.5, 0, 2, 2, 24, 24, 40, 40},
      {"turned a quarter anticlockwise about its foot", 0.5, 0, std::numbers::pi / 2, 2, 2, 16, 24, 32, 40},
      {"wide and low", 0.5, 0.5, 0, 2, 1, 24, 28, 40, 36},
  };
  for (const Case& c : cases) {
    Rig rig(4);
    const scene::SpriteHandle h = rig.sprite(rig.solid("#ffffff"), {0, 0, 0});
    scene::Sprite& sp = *rig.s.sprites.get(h);
    sp.centerX = c.centerX;
    sp.centerY = c.centerY;
    sp.material.rotation = c.rotation;
    sp.scaleX = c.scaleX;
    sp.scaleY = c.scaleY;
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    auto lit = [&](int x, int y) { return at(px, 64, x, y).r == 255; };
    // Checks one pixel inside two opposite corners and one pixel past each edge.
    EXPECT_TRUE(lit(c.x0, c.y0) && lit(c.x1 - 1, c.y1 - 1)) << c.what;
    EXPECT_FALSE(lit(c.x0 - 1, c.y0) || lit(c.x1, c.y1 - 1)) << c.what << ": sides";
    EXPECT_FALSE(lit(c.x0, c.y0 - 1) || lit(c.x1 - 1, c.y1)) << c.what << ": top and bottom";
  }
}

// The texel (200, 100, 50) tinted by (128, 255, 64) gives about (100.4, 100, 12.5); the sprite's
// centre lies 4 units away, so fog from 2 to 6 takes half of it (t = 0.5), and fog from 100 takes
// none.
TEST_F(Gl, SpriteShowsItsTextureTintedAndFoggedAtItsCentreDepth) {
  struct Case {
    double fogNear, fogFar, fog;
  } cases[] = {{100, 200, 0}, {2, 6, 0.5}};
  for (const Case& c : cases) {
    Rig rig(4);
    rig.s.fog = {0x00ff00, c.fogNear, c.fogFar};
    const scene::SpriteHandle h = rig.sprite(rig.solid("#c86432"), {0, 0, 0});
    rig.s.sprites.get(h)->material.color = 0x80ff40;
    gfx::SceneRenderer r;
    Target t(64, 64);
    const Rgb tinted{200 * 128 / 255.0, 100, 50 * 64 / 255.0};
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), mix(tinted, hexRgb(0x00ff00), c.fog)))
        << "fog " << c.fog;
  }
}

TEST_F(Gl, AlphaTestDropsPixelsByTheirCombinedAlpha) {
  // The picture's left half has alpha 0.4 and its right half 0.6, and the alpha tested is the
  // texel's alpha times the opacity. With test 0.5 and opacity 1 only the right half survives;
  // opacity 0.8 brings it to 0.48, so both halves go; test 0 keeps both.
  struct Case {
    double alphaTest, opacity;
    double left, right; // the alpha that reaches the target, 0 where the pixel is dropped
  } cases[] = {{0.5, 1, 0, 0.6}, {0.5, 0.8, 0, 0}, {0, 1, 0.4, 0.6}};
  for (const Case& c : cases) {
    Rig rig(4);
    scene::Texture tex;
    tex.width = tex.height = 4;
    const scene::TextureId id = rig.s.addTexture(tex);
    gfx::Canvas& g = rig.art.make(id, 4);
    g.setFillStyle("rgba(255,255,255,0.4)");
    g.fillRect(0, 0, 2, 4);
    g.setFillStyle("rgba(255,255,255,0.6)");
    g.fillRect(2, 0, 2, 4);
    const scene::SpriteHandle h = rig.sprite(id, {0, 0, 0});
    rig.s.sprites.get(h)->material.alphaTest = c.alphaTest;
    rig.s.sprites.get(h)->material.opacity = c.opacity;
    gfx::SceneRenderer r;
    Target t(64, 64);
    const auto px = t.draw(r, rig.s, rig.art);
    const Rgb bg = hexRgb(Rig::kBackground), white{255, 255, 255};
    // Columns 26 and 37 fall in the left and right halves of the 16-pixel sprite.
    EXPECT_TRUE(near(at(px, 64, 26, 32), mix(bg, white, c.left))) << "alphaTest " << c.alphaTest;
    EXPECT_TRUE(near(at(px, 64, 37, 32), mix(bg, white, c.right * c.opacity))) << "alphaTest " << c.alphaTest;
  }
}

TEST_F(Gl, AdditiveSpritesAddTheirColourTimesAlpha) {
  // The background is 40 on each channel and the texel (100, 50, 20); each sprite adds texel ×
  // opacity, so two at full opacity give (240, 140, 80).
  struct Case {
    int count;
    double opacity;
  } cases[] = {{1, 1}, {2, 1}, {1, 0.5}};
  for (const Case& c : cases) {
    Rig rig(4);
    rig.s.background = 0x282828;
    const scene::TextureId tex = rig.solid("#643214");
    for (int i = 0; i < c.count; ++i) {
      // With depthWrite off, neither sprite's depth can hide the other, whatever order they are
      // drawn in.
      scene::Sprite& sp = *rig.s.sprites.get(rig.sprite(tex, {0, 0, -double(i)}, 2 + 2 * i));
      sp.material.blending = scene::Blending::Additive;
      sp.material.depthWrite = false;
      sp.material.opacity = c.opacity;
    }
    gfx::SceneRenderer r;
    Target t(64, 64);
    const double k = c.count * c.opacity;
    EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {40 + 100 * k, 40 + 50 * k, 40 + 20 * k}))
        << c.count << " at " << c.opacity;
  }
}

// Half-transparent sprites that write depth: only back-to-front drawing shows both.
TEST_F(Gl, TranslucentSpritesDrawBackToFrontTiesInCreationOrder) {
  // Red at z 1 is nearer than blue at 0, so drawn back to front, blue goes half over the
  // background and red half over that. Because both write depth, a near sprite drawn first would
  // block the far one, so the expected mix holds only when the renderer sorts them.
  const Rgb bg = hexRgb(Rig::kBackground), red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
  auto halfSprite = [](Rig& rig, scene::TextureId tex, double z) {
    const scene::SpriteHandle h = rig.sprite(tex, {0, 0, z});
    rig.s.sprites.get(h)->material.opacity = 0.5;
    return h;
  };
  for (bool nearFirst : {true, false}) {
    Rig rig(4);
    const scene::TextureId r = rig.solid("#ff0000"), b = rig.solid("#0000ff");
    if (nearFirst) halfSprite(rig, r, 1);
    halfSprite(rig, b, 0);
    if (!nearFirst) halfSprite(rig, r, 1);
    gfx::SceneRenderer renderer;
    Target t(64, 64);
    EXPECT_TRUE(near(at(t.draw(renderer, rig.s, rig.art), 64, 32, 32), mix(mix(bg, blue, 0.5), red, 0.5)))
        << (nearFirst ? "near made first" : "far made first");
  }
  // At one depth the later sprite goes on top, even in a slot freed by an earlier one.
  Rig rig(4);
  const scene::SpriteHandle first = halfSprite(rig, rig.solid("#ff0000"), 0);
  halfSprite(rig, rig.solid("#0000ff"), 0);
  // Removing the first sprite frees its slot; green, made last, must still go on top of blue.
  rig.s.sprites.remove(first);
  halfSprite(rig, rig.solid("#00ff00"), 0);
  gfx::SceneRenderer renderer;
  Target t(64, 64);
  EXPECT_TRUE(near(at(t.draw(renderer, rig.s, rig.art), 64, 32, 32), mix(mix(bg, blue, 0.5), green, 0.5)));
}

// ---- what the renderer keeps on the GPU -------------------------------------------------------

TEST_F(Gl, TextureUploadsAgainWhenItsRevisionChanges) {
  // The canvas is repainted green without a new revision and the old red upload stays; only the
  // revision bump makes the renderer upload again.
  Rig rig;
  const scene::TextureId tex = rig.solid("#ff0000");
  rig.plane(tex, 2, 2, {0, 0, 0});
  gfx::SceneRenderer r;
  Target t(64, 64);
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {255, 0, 0}, 0));
  gfx::Canvas& c = rig.art.canvas(tex);
  c.setFillStyle("#00ff00");
  c.fillRect(0, 0, 4, 4);
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {255, 0, 0}, 0)) << "same revision, same upload";
  ++rig.s.texture(tex).revision;
  EXPECT_TRUE(near(at(t.draw(r, rig.s, rig.art), 64, 32, 32), {0, 255, 0}, 0));
}

// Ambient 0x404040 alone gives 64 per channel; the white light 4 units out lifts the first plane
// past 200. After newLevelGroup the old plane and its light are gone, and the new plane at x 2
// shows ambient only.
TEST_F(Gl, NewLevelGroupReplacesTheOldMeshesAndLights) {
  Rig rig;
  rig.s.ambient = {0x404040, 1};
  const scene::TextureId white = rig.solid("#ffffff");
  rig.plane(white, 2, 2, {-2, 0, 0});
  rig.s.levelGroup->lights.push_back({0xffffff, 1, 0, 1, {0, 0, 4}});
  gfx::SceneRenderer r;
  Target t(64, 64);
  auto px = t.draw(r, rig.s, rig.art);
  EXPECT_GT(at(px, 64, 19, 32).r, 200) << "the first level's plane, lit";

  rig.s.newLevelGroup();
  rig.plane(white, 2, 2, {2, 0, 0});
  px = t.draw(r, rig.s, rig.art);
  EXPECT_TRUE(near(at(px, 64, 19, 32), hexRgb(Rig::kBackground), 0)) << "the old plane is gone";
  EXPECT_TRUE(near(at(px, 64, 44, 32), {64, 64, 64})) << "the new plane, without the old light";
}

} // namespace
