// Levels, tile legend and starting kits: the fixed description of the five maps.
// Plain constexpr data; depends on nothing but the standard library.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace data {

struct LevelLight {
  double x, z;     // world position, cells
  uint32_t colour; // 0xrrggbb
};

struct AmbientSetting {
  uint32_t colour;
  double intensity;
};

struct LevelConfig {
  std::string_view name;  // shown after the level number on the level menu
  std::string_view intro; // message when the level begins; pause-screen heading
  std::span<const std::string_view> map;
  uint32_t fog; // background and fog colour
  AmbientSetting amb;
  std::span<const LevelLight> lights;
  double wallH = 0;  // 0: absent (1.2); its presence also turns the player to face -z
  double fogFar = 0; // 0: absent (13)
};

// The map's wall letters; a wall's letter selects its look only (Art::wallTexture).
inline constexpr std::string_view kWallLetters = "#MTSWF";
// The place of a wall letter in kWallLetters, or npos for any other map character.
constexpr size_t wallIndex(char c) { return kWallLetters.find(c); }
// Asked at every step of a sight line or a move: a table, not a search.
inline constexpr std::array<bool, 256> kIsWallChar = [] {
  std::array<bool, 256> t{};
  for (char c : kWallLetters) t[static_cast<unsigned char>(c)] = true;
  return t;
}();
constexpr bool isWallChar(char c) { return kIsWallChar[static_cast<unsigned char>(c)]; }

inline constexpr double EYE = 0.6;           // eye height above the floor
inline constexpr double kDefaultWallH = 1.2; // when a level has no wallH
inline constexpr double kDefaultFogFar = 13; // when a level has no fogFar

// clang-format off
inline constexpr std::string_view kMap0[] = {
    "########################",
    "#P...#.....#M.....z....M",
    "#....#..a..#M.......m..M",
    "#..h...........MM......M",
    "#....#.....#M..MM....z.M",
    "###.##.....#M..........M",
    "#.....##.###MMM.MMMMMMMM",
    "#..s...#...............M",
    "#...z..#.a.....TT..a...M",
    "#......#.......TT......M",
    "##.#####TTTT.TTTTTT.TTTT",
    "#......#T.............hT",
    "#.a..m.#T..TT....TT....T",
    "#......#T..TT..m.TT..z.T",
    "#..z.....a.........a...T",
    "#...h..#T....m.....a...T",
    "########################",
};
inline constexpr std::string_view kMap1[] = {
    "MMMMMMMMMMMMMMMMMMMMMMMM",
    "MP.....M......z.......hM",
    "M......M..MM......MM...M",
    "M..m...M..MM..b...MM.x.M",
    "M......M...............M",
    "MMM.MMMMM.MMMMMM.MMMMMMM",
    "M.......M......M.......M",
    "M.z..g..M..a...M..a..z.M",
    "M.......M......M.......M",
    "M...a......x.......b...M",
    "M.......M......M.......M",
    "MMMMM.MMMM.MMMMMMMM.MMMM",
    "M.....M..........M.....M",
    "M.b.h.M..z..d..a.M..m..M",
    "M.....M..........M..x..M",
    "M..a.....MM..MM......h.M",
    "MMMMMMMMMMMMMMMMMMMMMMMM",
};
inline constexpr std::string_view kMap2[] = {
    "TTTTTTTTTTTTTTTTTTTTTTTTTT",
    "TP....T.......c.....T....T",
    "T.....T..TT......TT.T.e..T",
    "T..h.....TT..a...TT......T",
    "T.....T.............T..m.T",
    "TTT.TTTTTTT.TTTTT.TTTT.TTT",
    "T.........T.....T........T",
    "T..z..c...T..r..T..b..x..T",
    "T.........T.....T........T",
    "T..a...........e.......a.T",
    "TTTTT.TTTTTT.TTTTTTT.TTTTT",
    "T.....T..........T.......T",
    "T.b.m.T..TTTTTT..T..c..h.T",
    "T.....T..T....T..T.......T",
    "T..x.....T.hm.T.....a....T",
    "T.e...T..TT..TT..T..z..b.T",
    "T.....T..........T.......T",
    "TTTTTTTTTTTTTTTTTTTTTTTTTT",
};
inline constexpr std::string_view kMap3[] = {
    "FFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FP...F.........F...c....hF",
    "F....F..k......F.........F",
    "F..p.....###.......##.e..F",
    "F....F...#.#...F...##....F",
    "FF.FFF...#n#...FFF.......F",
    "F........#.#.....F...b...F",
    "F..b..........x..F.......F",
    "F....FFFFF.FFFFF.FFFF.FFFF",
    "F....F.........F.........F",
    "F.c..F..e...m..F..k...x..F",
    "F....F.........F.........F",
    "FF.FFF..##..##.FFF.FF.FFFF",
    "F.............a..........F",
    "F..x..F..##..##..F..c....F",
    "F.h.n.F..e.....b.F..n..h.F",
    "FFFFFFFFFFFFFFFFFFFFFFFFFF",
};
inline constexpr std::string_view kMap4[] = {
    "SSSSSSWSSSSSSSSSSSWSSSSSS",
    "S.......................S",
    "W..SS....n..B..n.....SS.W",
    "S..SS...............SS..S",
    "S.......................S",
    "S.......................S",
    "W....SS...k.....k...SS..W",
    "S....SS.............SS..S",
    "S.......................S",
    "S..a...................aS",
    "SSSSSSSSSS.....SSSSSSSSSS",
    "S.......S.......S.......S",
    "S..h..H.S...P...S.m...n.S",
    "S.......S...f...S.......S",
    "S...............a.......S",
    "SSSSSSWSSSSSSSSSSSWSSSSSS",
};

inline constexpr LevelLight kLights0[] = {{20.5, 12.5, 0x7adf3a}, {18.5, 3.5, 0xff4a20}, {3.5, 12.5, 0xff7a30}, {12.5, 8.5, 0xffb040}};
inline constexpr LevelLight kLights1[] = {{3.5, 3.5, 0x9ab0ff}, {12.5, 9.5, 0xffb040}, {20.5, 7.5, 0xff4a20}, {8.5, 13.5, 0x9ab0ff}, {20.5, 13.5, 0xffd080}};
inline constexpr LevelLight kLights2[] = {{3.5, 2.5, 0x7adf3a}, {13.5, 7.5, 0x5adf8a}, {21.5, 7.5, 0xff4a20}, {12.5, 14.5, 0x7adf3a}, {21.5, 14.5, 0x5a9aff}};
inline constexpr LevelLight kLights3[] = {{3.5, 3.5, 0xff3010}, {12.5, 1.5, 0xff5020}, {20.5, 6.5, 0xff2a10}, {12.5, 10.5, 0xff6a30}, {8.5, 13.5, 0xff3010}, {21.5, 14.5, 0xff5020}};
inline constexpr LevelLight kLights4[] = {{12.5, 3.5, 0xffc060}, {4.5, 8.5, 0xff8a30}, {20.5, 8.5, 0xff8a30}, {12.5, 12.5, 0xffd9a8}, {4.5, 12.5, 0xff7a30}, {20.5, 12.5, 0x7adf3a}};

//                                      name              intro                                            map    fog       amb                  lights    wallH fogFar
inline constexpr LevelConfig LEVELS[] = {
    {"La cripta",      "Nivel 1: La cripta",                             kMap0, 0x0d0806, {0x6a4a3a, 0.55}, kLights0},
    {"El almacén",     "Nivel 2: El almacén",                            kMap1, 0x07090b, {0x4a5a6a, 0.55}, kLights1},
    {"El laboratorio", "Nivel 3: El laboratorio",                        kMap2, 0x06090a, {0x3a5a4a, 0.5},  kLights2},
    {"Las entrañas",   "Nivel 4: Las entrañas",                          kMap3, 0x140404, {0x7a3a2a, 0.5},  kLights3},
    {"La fortaleza",   "Nivel 5: La fortaleza del Señor de la Guerra",   kMap4, 0x0b0d0b, {0x6a6a5a, 0.6},  kLights4, 2.2, 19},
};
// clang-format on
inline constexpr int kLevelCount = 5;
static_assert(std::size(LEVELS) == kLevelCount);

// The four ammunition counters of the player (no upper limit, never below zero).
struct Ammo {
  int bal = 0, car = 0, coh = 0, cel = 0;
  bool operator==(const Ammo&) const = default;
};

inline constexpr int NW = 7; // weapon slots

struct KitTemplate {
  std::array<bool, NW> owned;
  Ammo ammo;
};

// Starting equipment per level (health and the weapon in hand come from kitFor).
// clang-format off
inline constexpr KitTemplate KITS[] = {
    //  owned slots 0..6          bal  car coh cel
    {{1, 0, 0, 0, 0, 0, 0}, {40,  0,  0,  0}},
    {{1, 1, 0, 0, 0, 0, 0}, {60,  20, 0,  0}},
    {{1, 1, 1, 0, 1, 0, 0}, {120, 30, 0,  0}},
    {{1, 1, 1, 1, 1, 0, 0}, {150, 30, 8,  0}},
    {{1, 1, 1, 1, 1, 1, 0}, {150, 40, 10, 100}},
};
// clang-format on
static_assert(std::size(KITS) == kLevelCount);

constexpr double wallHeightOf(const LevelConfig& L) { return L.wallH > 0 ? L.wallH : kDefaultWallH; }
constexpr double fogFarOf(const LevelConfig& L) { return L.fogFar > 0 ? L.fogFar : kDefaultFogFar; }

} // namespace data
