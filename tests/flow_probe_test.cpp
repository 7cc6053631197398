// End-to-end: the game's flow from the title to the victory screen, through the menus, driven
// by volkrane-probe scripts (tests/probe) with the keys a player would press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "probe_fixture.h"

using nlohmann::json;

namespace {

using Labels = std::vector<std::string>;

// Reads the menu's entry labels out of a dump; the conversion to a vector of strings throws if the
// value there is not an array of strings, so a dump taken without a menu fails the test loudly.
Labels items(const json& d) { return d["menu"]["items"].get<Labels>(); }
// The heading lines shown above the entries, read the same way as the entry labels.
Labels head(const json& d) { return d["menu"]["head"].get<Labels>(); }

// The first level's twelve monsters fall at frame 10; the next-level screen opens 1 s later.
std::string clearLevelOne() {
  // Script lines are "frame command arguments"; frame 0 loads the first level (index 0) before
  // anything else is done to it.
  std::string s = "0 load 0\n";
  // Monsters 0 to 11 are each hurt by 1000 on the same frame, so all twelve fall together and the
  // one-second wait starts from frame 10.
  for (int i = 0; i < 12; ++i) s += "10 hurt " + std::to_string(i) + " 1000\n";
  // The dump at frame 80 is late enough to find the next-level screen open. Callers append later
  // frames to this text (85, 86 and 90 in the unwritable-store case).
  return s + "80 state cleared.json\n";
}

// The campaign script writes its dumps in the order the flow passes them: title, started, next,
// title-again, levels, levels-escape, level2. Each block below reads one of them.
TEST(Flow, NewGameClearLevelOneThenChooseLevelTwoFromTheTitle) {
  const ProbeDir p = played("campaign.txt");
  const json title = p.dump("title.json");
  EXPECT_EQ(title["state"], "menu");
  EXPECT_EQ(title["menu"]["screen"], "main");
  // With nothing stored, the title offers no "Elegir nivel"; that entry appears only once a second
  // level is open.
  EXPECT_EQ(items(title), (Labels{"Nueva partida", "Opciones", "Controles"})) << "no level choice on a first start";
  EXPECT_EQ(title["stored"], nullptr);
  const json started = p.dump("started.json");
  EXPECT_EQ(started["state"], "play");
  EXPECT_EQ(started["level"]["index"], 0);
  EXPECT_EQ(started["msg"], "Nivel 1: La cripta");
  EXPECT_EQ(heard(started, "msel"), 1);

  const json next = p.dump("next.json");
  EXPECT_EQ(next["state"], "next");
  // "stored" is the raw text kept in the store ("2"), while "unlocked" is the parsed count (2);
  // the two are compared separately throughout.
  EXPECT_EQ(next["stored"], "2");
  EXPECT_EQ(next["unlocked"], 2);
  EXPECT_EQ(head(next), (Labels{"Nivel 1 superado", "Algo peor te espera más abajo."}));
  // The time 0:01 is the one second between the last kill and the screen opening; the 12 demons
  // are the first level's monsters.
  EXPECT_EQ(next["menu"]["stats"], "Tiempo 0:01    Salud 100    Demonios 12");
  EXPECT_EQ(items(next), (Labels{"Ir al nivel 2", "Menú principal"}));

  const json again = p.dump("title-again.json");
  EXPECT_EQ(again["state"], "menu");
  // After returning to the title, the dump's level index is back at 0 even though level two is
  // open.
  EXPECT_EQ(again["level"]["index"], 0) << "the first level turns behind the title again";
  EXPECT_EQ(items(again), (Labels{"Nueva partida", "Elegir nivel", "Opciones", "Controles"}));

  const json levels = p.dump("levels.json");
  EXPECT_EQ(levels["menu"]["screen"], "levels");
  EXPECT_EQ(head(levels), (Labels{"Elegir nivel", "Empiezas con las armas de los niveles anteriores."}));
  // Two open levels give two level entries plus "Volver"; with all five open the list grows to six
  // entries, as the scroll tests rely on.
  EXPECT_EQ(items(levels), (Labels{"1 La cripta", "2 El almacén", "Volver"}));
  const json escaped = p.dump("levels-escape.json");
  EXPECT_EQ(escaped["menu"]["screen"], "levels") << "Escape does nothing on the level choice";
  EXPECT_EQ(heard(escaped, "msel"), 0);

  const json two = p.dump("level2.json");
  EXPECT_EQ(two["state"], "play");
  EXPECT_EQ(two["level"]["index"], 1);
  // Level two, chosen from the title, starts with the ammo and weapons the heading promises: seven
  // ownership flags, the first two set, and weapon 1 in hand.
  EXPECT_EQ(two["player"]["ammo"], (json{{"bal", 60}, {"car", 20}, {"coh", 0}, {"cel", 0}}));
  EXPECT_EQ(two["player"]["owned"], (json{true, true, false, false, false, false, false}));
  EXPECT_EQ(two["player"]["weapon"], 1);
}

// The pause script's dumps are read in order: playing, paused, guarded, resumed, escape-locked,
// options, back-to-pause, continued, lock-lost.
TEST(Flow, PauseKeysTheGuardTheLockAndOptionsFromPause) {
  const ProbeDir p = played("pause.txt");
  EXPECT_EQ(p.dump("playing.json")["controls"]["locked"], true);
  const json paused = p.dump("paused.json");
  EXPECT_EQ(paused["state"], "pause");
  EXPECT_EQ(head(paused), (Labels{"Pausa", "Nivel 1: La cripta"}));
  EXPECT_EQ(items(paused), (Labels{"Continuar", "Reiniciar nivel", "Opciones", "Controles", "Salir al menú"}));
  EXPECT_EQ(paused["controls"]["locked"], true) << "P keeps the lock";
  EXPECT_EQ(p.dump("guarded.json")["state"], "pause") << "P again within 300 ms does nothing";
  const json resumed = p.dump("resumed.json");
  EXPECT_EQ(resumed["state"], "play");
  EXPECT_EQ(heard(resumed, "msel"), 0) << "resuming with a key makes no sound";

  const json esc = p.dump("escape-locked.json");
  // Escape releases the pointer; losing the lock during play is what moves the state to "pause",
  // and the dump shows the lock as false.
  EXPECT_EQ(esc["state"], "pause") << "Escape gave the pointer back and the lost lock paused";
  EXPECT_EQ(esc["controls"]["locked"], false);

  EXPECT_EQ(p.dump("options.json")["menu"]["screen"], "options");
  const json back = p.dump("back-to-pause.json");
  EXPECT_EQ(back["state"], "pause");
  EXPECT_EQ(back["menu"]["screen"], "pause");
  EXPECT_EQ(back["menu"]["sel"], 0) << "\"Continuar\" selected";
  // Leaving the options goes back to the pause menu with "Continuar" selected, and that return
  // plays one selection sound.
  EXPECT_EQ(heard(back, "msel"), 1);

  const json cont = p.dump("continued.json");
  EXPECT_EQ(cont["state"], "play");
  EXPECT_EQ(cont["controls"]["locked"], true) << "play takes the pointer again";
  // Once play has retaken the lock, losing it again pauses once more.
  EXPECT_EQ(p.dump("lock-lost.json")["state"], "pause");
}

TEST(Flow, EscapeWithoutThePointerLockPauses) {
  ProbeDir p; // a touch-first device never takes the lock
  // With --touch the lock is never taken, so Escape at frame 3 must pause by itself; the dump on
  // the same frame already sees the pause.
  ASSERT_EQ(p.script("0 load 0\n3 key down Escape\n3 state s.json\n", "--sim-only --touch").status, 0);
  EXPECT_EQ(p.dump("s.json")["state"], "pause");
}

TEST(Flow, RetryRestoresTheKitTheLevelWasEnteredWith) {
  const ProbeDir p = played("retry.txt");
  const json entered = p.dump("entered.json");
  ASSERT_EQ(entered["level"]["index"], 1);
  const json kit = entered["player"];
  // The kit at entry is what retry restores: health 50 and the ammo counts carried in from level
  // one.
  EXPECT_EQ(kit["hp"], 50) << "carried over, healed to 50";
  EXPECT_EQ(kit["ammo"], (json{{"bal", 77}, {"car", 9}, {"coh", 0}, {"cel", 0}}));
  const json spent = p.dump("spent.json");
  // The spent dump only has to differ from the entry kit, so that the later equality shows a
  // restore rather than an unchanged kit.
  EXPECT_NE(spent["player"]["ammo"], kit["ammo"]);
  EXPECT_EQ(spent["player"]["weapon"], 1);
  const json retried = p.dump("retried.json");
  EXPECT_EQ(retried["state"], "play");
  EXPECT_EQ(retried["level"]["index"], 1);
  // Position x and z and the yaw are restored along with the kit, so a retry also puts the player
  // back where the level was entered.
  for (const char* field : {"hp", "ammo", "owned", "weapon", "x", "z", "yaw"})
    EXPECT_EQ(retried["player"][field], kit[field]) << field;
  // The kill counter starts over at 0 on a retry.
  EXPECT_EQ(retried["counters"]["kills"], 0);
}

TEST(Flow, DeathTextsOnTheLastLevelAndElsewhere) {
  const ProbeDir fortress = played("die-fortress.txt");
  const json dead = fortress.dump("dead.json");
  EXPECT_EQ(dead["state"], "dead");
  EXPECT_EQ(head(dead), (Labels{"Has caído", "El Señor de la Guerra limpia su espada en tu capa."}));
  // On death the stats list demons as "killed de total" before the time, the reverse of the order
  // on the win and next-level screens.
  EXPECT_EQ(dead["menu"]["stats"], "Demonios 0 de 6    Tiempo 0:00");
  EXPECT_EQ(items(dead), (Labels{"Reintentar nivel", "Menú principal"}));
  EXPECT_EQ(fortress.dump("title.json")["state"], "menu");

  const ProbeDir entrails = played("die.txt");
  const json other = entrails.dump("dead.json");
  EXPECT_EQ(head(other), (Labels{"Has caído", "Los demonios se reparten lo que queda de ti."}));
  // The total for this level is taken from the dump's own counter, so the expectation holds
  // whatever enemy count the level has.
  EXPECT_EQ(other["menu"]["stats"], "Demonios 0 de " + other["counters"]["totalEnemies"].dump() + "    Tiempo 0:00");
}

TEST(Flow, VictoryAfterTheLastLevel) {
  const ProbeDir p = played("boss.txt");
  const json won = p.dump("won.json");
  EXPECT_EQ(won["state"], "win");
  EXPECT_EQ(head(won), (Labels{"El Señor de la Guerra ha caído",
                               "Su espada y su pistola ya no obedecen a nadie. La fortaleza es tuya."}));
  // dump() turns the JSON number into its text, so a count of 7 becomes "7" in the expected stats
  // line.
  const std::string kills = won["counters"]["kills"].dump();
  EXPECT_EQ(won["menu"]["stats"], "Tiempo 0:03    Salud 100    Demonios " + kills);
  EXPECT_EQ(items(won), (Labels{"Jugar otra vez", "Menú principal"}));
}

TEST(Flow, OptionsKeepTheirLimitsAndTheMouseFollowsThem) {
  const ProbeDir p = played("options.txt");
  struct Case {
    const char* dump;
    int sel;
    const char* label;
  };
  // Volume goes from 80% down to 0%, stays at 0% when pushed lower, rises to 100%, then wraps to
  // 0%; sensitivity reaches 10 and then 1; inversion toggles sí, no, sí.
  const Case cases[] = {
      {"options.json", 0, "Volumen 80%"},       {"volume-0.json", 0, "Volumen 0%"},
      {"volume-still-0.json", 0, "Volumen 0%"}, {"volume-100.json", 0, "Volumen 100%"},
      {"volume-wrapped.json", 0, "Volumen 0%"}, {"sens-10.json", 1, "Sensibilidad 10"},
      {"sens-1.json", 1, "Sensibilidad 1"},     {"inv-1.json", 2, "Invertir ratón: sí"},
      {"inv-2.json", 2, "Invertir ratón: no"},  {"inv-3.json", 2, "Invertir ratón: sí"},
  };
  for (const Case& c : cases) {
    const json d = p.dump(c.dump);
    EXPECT_EQ(d["menu"]["sel"], c.sel) << c.dump;
    // at() throws if the selected index is past the entries, so a wrong selection fails instead of
    // reading out of range.
    EXPECT_EQ(items(d).at(c.sel), c.label) << c.dump;
  }
  EXPECT_EQ(p.dump("back.json")["menu"]["screen"], "main");
  const json before = p.dump("playing.json"), after = p.dump("looked.json");
  // The settings left in effect are the last values in the table above: volume 0.0, sensitivity 1,
  // inversion on.
  EXPECT_EQ(after["settings"], (json{{"vol", 0.0}, {"sens", 1}, {"inv", true}}));
  // Per-unit look rate for sensitivity 1: 0.0024 × 1 / 5 = 0.00048. The expected turns are then
  // -100·k = -0.048 in yaw and +50·k = +0.024 in pitch.
  const double k = 0.0024 * 1 / 5;
  EXPECT_NEAR(after["player"]["yaw"].get<double>() - before["player"]["yaw"].get<double>(), -100 * k, 1e-12);
  // The pitch change is positive because inversion is on, as the message states.
  EXPECT_NEAR(after["player"]["pitch"].get<double>() - before["player"]["pitch"].get<double>(), 50 * k, 1e-12)
      << "inverted: moving down looks up";
}

TEST(Flow, TouchStickLookAndAThirdFinger) {
  const ProbeDir p = played("touch.txt", "--sim-only --touch");
  const json stick = p.dump("stick.json");
  // The stick reads (0.6, 0.8), a vector of length 1 since 0.36 + 0.64 = 1.
  EXPECT_NEAR(stick["controls"]["joy"][0].get<double>(), 0.6, 1e-12);
  EXPECT_NEAR(stick["controls"]["joy"][1].get<double>(), 0.8, 1e-12);
  EXPECT_EQ(stick["controls"]["locked"], false);
  const json look = p.dump("look.json"), third = p.dump("third.json");
  EXPECT_NE(look["player"]["yaw"], stick["player"]["yaw"]);
  // The third finger leaves yaw, pitch and the whole controls object exactly as the look left
  // them.
  EXPECT_EQ(third["player"]["yaw"], look["player"]["yaw"]) << "the third finger does not look";
  EXPECT_EQ(third["player"]["pitch"], look["player"]["pitch"]);
  EXPECT_EQ(third["controls"], look["controls"]);
  const json released = p.dump("released.json");
  // Lifting the fingers returns the stick to (0, 0).
  EXPECT_EQ(released["controls"]["joy"], (json{0.0, 0.0}));
}

// ---- the stored progress ---------------------------------------------------------------

TEST(Store, ProgressWrittenByOneRunIsReadByTheNext) {
  ProbeDir p;
  // Both runs name the same store folder, which is created first so the first run has somewhere to
  // write.
  fs::create_directory(p.dir / "store");
  ASSERT_EQ(p.script(clearLevelOne(), "--sim-only --storage store").status, 0);
  EXPECT_EQ(p.dump("cleared.json")["stored"], "2");
  // The second run only dumps on frame 0, so its unlocked count of 2 can come only from what the
  // first run stored.
  ASSERT_EQ(p.script("0 state boot.json\n", "--sim-only --storage store").status, 0);
  const json boot = p.dump("boot.json");
  EXPECT_EQ(boot["unlocked"], 2);
  EXPECT_EQ(items(boot), (Labels{"Nueva partida", "Elegir nivel", "Opciones", "Controles"}));
}

TEST(Store, StoredTextsAreReadLenientlyAndClamped) {
  // Each pair is stored text and expected count: leading digits are read ("3abc" gives 3), values
  // below 1, text with no digits and the empty text give 1, and 9 is held to 5.
  const std::pair<const char*, int> cases[] = {{"3abc", 3}, {"0", 1}, {"-2", 1}, {"garbage", 1},
                                               {"9", 5},    {"", 1},  {"5", 5}};
  for (const auto& [text, unlocked] : cases) {
    ProbeDir p;
    fs::create_directory(p.dir / "store");
    // The text is written with no trailing newline, exactly as listed.
    std::ofstream(p.dir / "store" / "volkrane.nivel") << text;
    ASSERT_EQ(p.script("0 state s.json\n", "--sim-only --storage store").status, 0) << text;
    const json s = p.dump("s.json");
    EXPECT_EQ(s["unlocked"], unlocked) << '"' << text << '"';
    // Even "garbage" and the empty text come back unchanged, so reading and clamping never write
    // back to the store.
    EXPECT_EQ(s["stored"], text) << "reading never rewrites the value";
  }
}

TEST(Store, AStoreThatCannotBeWrittenLeavesTheGameRunningWithTheCountInMemory) {
  ProbeDir p;
  // The value's place is taken by a folder: unreadable and unwritable even for a superuser.
  fs::create_directories(p.dir / "store" / "volkrane.nivel");
  // After the clear, ArrowDown at frame 85 moves to "Menú principal" and Enter at frame 86 takes
  // it, so frame 90 dumps the title.
  const ProbeRun r = p.script(clearLevelOne() + "85 key down ArrowDown\n86 key down Enter\n90 state title.json\n",
                              "--sim-only --storage store");
  ASSERT_EQ(r.status, 0) << r.err;
  const json cleared = p.dump("cleared.json");
  EXPECT_EQ(cleared["state"], "next");
  EXPECT_EQ(cleared["unlocked"], 2);
  // The failed write leaves "stored" null, yet the in-memory count is 2 and the game keeps
  // running.
  EXPECT_EQ(cleared["stored"], nullptr);
  // The title built from that in-memory count still offers "Elegir nivel".
  EXPECT_EQ(items(p.dump("title.json")), (Labels{"Nueva partida", "Elegir nivel", "Opciones", "Controles"}));
  EXPECT_TRUE(fs::is_directory(p.dir / "store" / "volkrane.nivel"));
}

} // namespace

namespace {

// The centre of entry i as the dump places it.
std::pair<double, double> centreOf(const json& d, size_t i) {
  // Each box is [x, y, width, height], so its centre is (x + w/2, y + h/2); a box [100, 200, 300,
  // 40] gives (250, 220). at() throws if there are fewer boxes.
  const json& b = d["menu"]["boxes"].at(i);
  return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

TEST(MenuPointer, HoverAndClickAtTheEntriesDrawnPlaces) {
  // The same steps run in a window ("") and with --sim-only; both modes have to place and hit the
  // entries alike.
  for (const char* mode : {"", "--sim-only"}) {
    ProbeDir p;
    // This first run only learns where the boxes are; the second script is a separate run that
    // relies on the same layout.
    ASSERT_EQ(p.script("0 state title.json\n", mode).status, 0);
    const json title = p.dump("title.json");
    ASSERT_EQ(title["menu"]["boxes"].size(), 3u) << mode;
    const auto [ox, oy] = centreOf(title, 1); // "Opciones"
    const auto [cx, cy] = centreOf(title, 2); // "Controles"
    // The left edge of "Opciones"; 20 px to its left, at the same height, is beside the entry
    // rather than on it.
    const double left = title["menu"]["boxes"][1][0].get<double>();
    std::ostringstream s;
    // Frame 5 hovers the centre of "Opciones", frame 6 moves 3 and 2 px while staying on it, frame
    // 7 goes beside it, frame 8 goes to the bar, and frame 10 clicks "Controles".
    s << "5 pointer " << ox << ' ' << oy << "\n5 state hover.json\n"
      << "6 pointer " << ox + 3 << ' ' << oy + 2 << "\n6 state still.json\n"
      << "7 pointer " << left - 20 << ' ' << oy << "\n7 state beside.json\n"
      << "8 pointer 700 795\n8 state bar.json\n"
      << "10 click " << cx << ' ' << cy << "\n10 state click.json\n";
    ASSERT_EQ(p.script(s.str(), mode).status, 0);
    const json hover = p.dump("hover.json");
    EXPECT_EQ(hover["menu"]["sel"], 1) << mode;
    EXPECT_EQ(heard(hover, "mmove"), 1) << mode;
    EXPECT_EQ(heard(p.dump("still.json"), "mmove"), 0) << mode << ": staying on it plays nothing more";
    // Moving off the entries keeps the selection at 1 rather than clearing it.
    EXPECT_EQ(p.dump("beside.json")["menu"]["sel"], 1) << mode << ": off the entries nothing changes";
    // The cursor: the arrow until the pointer has been somewhere, the hand over an entry, the
    // crosshair over the rest of the play area, the arrow over the HUD bar.
    EXPECT_EQ(title["cursor"], "arrow") << mode;
    EXPECT_EQ(hover["cursor"], "hand") << mode;
    EXPECT_EQ(p.dump("beside.json")["cursor"], "crosshair") << mode;
    EXPECT_EQ(p.dump("bar.json")["cursor"], "arrow") << mode;
    const json click = p.dump("click.json");
    EXPECT_EQ(click["menu"]["screen"], "controls") << mode;
    EXPECT_EQ(heard(click, "msel"), 1) << mode;
    // The last sound's "heard" flag must be true for the click's sound.
    EXPECT_TRUE(click["sounds"].back()["heard"]) << mode << ": a click is a user action for sound";
  }
}

} // namespace

namespace {

// Pixels of the skull's bone colour in the cursor's place beside entry i.
int bonePixels(const gfx::Canvas& shot, const json& d, size_t i) {
  const json& b = d["menu"]["boxes"].at(i);
  // The square starts 4 px inside the box's left edge.
  const int x0 = static_cast<int>(b[0].get<double>()) + 4;
  // It starts 22 px above the box's vertical centre and is 40 px on a side; a box [100, 200, 300,
  // 40] gives a square from (104, 198) to (143, 237).
  const int y0 = static_cast<int>(b[1].get<double>() + b[3].get<double>() / 2) - 22;
  int n = 0;
  for (int y = y0; y < y0 + 40; ++y)
    for (int x = x0; x < x0 + 40; ++x) {
      // Shifts of 24, 16 and 8 pick out red, green and blue; alpha is ignored.
      const uint32_t p = shot.pixel(x, y); // 0xRRGGBBAA
      // A pixel counts only when all three channels are within 11 of the target, since the test is
      // strict (< 12).
      n += std::abs(int(p >> 24) - 0xdc) < 12 && std::abs(int((p >> 16) & 255) - 0xcb) < 12 &&
           std::abs(int((p >> 8) & 255) - 0x9f) < 12;
    }
  return n;
}

TEST(MenuWindow, HoveringAnEntryMovesTheSkullToIt) {
  ProbeDir p;
  // The first run dumps the layout at frame 2; the second takes a shot at frame 2, points at entry
  // 2 on frame 3 and shoots again on frame 4.
  ASSERT_EQ(p.script("2 state a.json\n", "").status, 0);
  const json a = p.dump("a.json");
  const auto [x, y] = centreOf(a, 2);
  std::ostringstream s;
  s << "2 shot a.png\n3 pointer " << x << ' ' << y << "\n4 shot b.png\n";
  ASSERT_EQ(p.script(s.str(), "").status, 0);
  const gfx::Canvas before = readPng(p.dir / "a.png"), after = readPng(p.dir / "b.png");
  // Over 100 matching pixels beside an entry means the skull is there, and 0 means it is absent;
  // the expectations swap between the two shots.
  EXPECT_GT(bonePixels(before, a, 0), 100) << "the skull beside the first entry";
  EXPECT_EQ(bonePixels(before, a, 2), 0);
  EXPECT_EQ(bonePixels(after, a, 0), 0);
  EXPECT_GT(bonePixels(after, a, 2), 100) << "and beside the hovered one";
}

TEST(MenuWindow, EveryScreenIsShotAtBothSizes) {
  // One landscape size and one portrait size; every shot has to come out at exactly the window's
  // size.
  for (const auto& [size, w, h] : {std::tuple{"1400x800", 1400, 800}, std::tuple{"500x700", 500, 700}}) {
    ProbeDir p;
    fs::create_directory(p.dir / "store");
    // The store text "5" opens every level, so the screens script has all five levels to reach.
    std::ofstream(p.dir / "store" / "volkrane.nivel") << "5";
    const ProbeRun r = p.runScriptFile(std::string(PROBE_SCRIPTS) + "/screens.txt",
                                       std::string("--size ") + size + " --storage store");
    ASSERT_EQ(r.status, 0) << r.err;
    // Thirteen shots per size, covering each menu screen, five play views and the pause, death,
    // next and win screens.
    for (const char* shot : {"title", "levels", "options", "controls", "play-1", "play-2", "play-3", "play-4", "play-5",
                             "pause", "dead", "next", "win"}) {
      const gfx::Canvas c = readPng(p.dir / (std::string(shot) + ".png"));
      EXPECT_EQ(c.width(), w) << shot << " at " << size;
      EXPECT_EQ(c.height(), h) << shot << " at " << size;
    }
  }
}

} // namespace

namespace {

TEST(Faults, AWindowShrunkToNothingAndBackKeepsPlaying) {
  ProbeDir p;
  // The window is resized to 0 × 0 at frame 10, shot and dumped while empty, then brought back to
  // 700 × 500 at frame 30.
  const ProbeRun r = p.script("0 load 0\n5 state before.json\n10 resize 0 0\n12 shot none.png\n20 state none.json\n"
                              "30 resize 700 500\n32 shot back.png\n32 state back.json\n",
                              "--size 900x600");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(p.dump("none.json")["state"], "play");
  const json back = p.dump("back.json");
  EXPECT_EQ(back["state"], "play");
  // Elapsed time kept growing across the empty stretch, so the simulation did not stop while
  // nothing could be drawn.
  EXPECT_GT(back["counters"]["elapsed"].get<double>(), p.dump("before.json")["counters"]["elapsed"].get<double>());
  // The shot taken after the resize is 700 px wide, the new size rather than the 900 given at
  // start.
  EXPECT_EQ(readPng(p.dir / "back.png").width(), 700);
}

TEST(Faults, TwoSecondFramesStepTheWorldBy50msAndLoseNothing) {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  // A stored "3" is higher than the 2 that clearing level one gives; the expectations below show
  // the clear neither lowers it nor rewrites it.
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "3";
  // Half a frame per second: every frame is a two-second stall.
  std::string s = "0 load 0\n";
  for (int i = 0; i < 12; ++i) s += "1 hurt " + std::to_string(i) + " 1000\n";
  s += "1 state a.json\n3 state b.json\n30 state c.json\n";
  ASSERT_EQ(p.script(s, "--sim-only --fps 0.5 --storage store").status, 0);
  // The dumps at frames 1 and 3 are two frames apart; each frame stands for two seconds but steps
  // the world by only 0.05 s, so the gap is 0.1.
  const double a = p.dump("a.json")["counters"]["elapsed"], b = p.dump("b.json")["counters"]["elapsed"];
  EXPECT_NEAR(b - a, 2 * 0.05, 1e-9) << "the step is capped, the game slows down";
  const json c = p.dump("c.json");
  // From frame 1 to frame 30 is 29 steps of 0.05 s, or 1.45 s of game time, past the one second
  // the level waits after the last kill.
  EXPECT_EQ(c["state"], "next") << "the level still ends, one second of game time after the last kill";
  EXPECT_EQ(c["unlocked"], 3) << "progress kept";
  EXPECT_EQ(c["stored"], "3");
}

} // namespace

namespace {

// The HUD bar is taller than this at every width, so a box ending above it is on the play area.
constexpr double kHudBarAtLeast = 64;

double boxTop(const json& d, size_t i) { return d["menu"]["boxes"].at(i)[1].get<double>(); }
// Box top is element 1, height element 3; the bottom is their sum in the dump's coordinates.
double boxBottom(const json& d, size_t i) { return boxTop(d, i) + d["menu"]["boxes"].at(i)[3].get<double>(); }

// A probe folder whose store holds all five levels open.
ProbeDir allLevelsOpen() {
  ProbeDir p;
  fs::create_directory(p.dir / "store");
  // The store text "5" opens all five levels, giving the level choice its longest list.
  std::ofstream(p.dir / "store" / "volkrane.nivel") << "5";
  return p;
}

// The level choice, from the title, by keys; the logo has shrunk by frame 30.
const std::string kToLevels = "5 key down ArrowDown\n6 key down Enter\n30 state levels.json\n";

TEST(MenuScroll, KeysSelectingVolverAt800x450BringItIntoView) {
  const ProbeDir p = allLevelsOpen();
  // At 800 × 450, ArrowUp at frame 31 from the first entry wraps to the last one (index 5,
  // "Volver"); ArrowDown at frame 32 wraps back to index 0.
  ASSERT_EQ(
      p.script(kToLevels + "31 key down ArrowUp\n31 state volver.json\n32 key down ArrowDown\n32 state first.json\n",
               "--sim-only --size 800x450 --storage store")
          .status,
      0);
  const json levels = p.dump("levels.json"), volver = p.dump("volver.json"), first = p.dump("first.json");
  ASSERT_EQ(levels["menu"]["screen"], "levels");
  // Six entries: the five open levels plus "Volver".
  ASSERT_EQ(levels["menu"]["items"].size(), 6u);
  EXPECT_EQ(levels["menu"]["scroll"], 0);
  // With the bar at least 64 px tall, anything whose bottom is below 450 − 64 = 386 is hidden at
  // least in part.
  EXPECT_GT(boxBottom(levels, 5), 450 - kHudBarAtLeast) << "\"Volver\" starts out of view";
  EXPECT_EQ(volver["menu"]["sel"], 5);
  EXPECT_GT(volver["menu"]["scroll"].get<double>(), 0);
  // Boxes are reported already moved up by the scroll amount, so the same entry's top differs
  // between dumps by exactly the scroll.
  EXPECT_NEAR(boxTop(volver, 5), boxTop(levels, 5) - volver["menu"]["scroll"].get<double>(), 1e-9);
  EXPECT_GE(boxTop(volver, 5), 0);
  EXPECT_LE(boxBottom(volver, 5), 450 - kHudBarAtLeast) << "and is scrolled into view";
  EXPECT_EQ(first["menu"]["sel"], 0);
  EXPECT_GE(boxTop(first, 0), 0) << "down wraps to the first, scrolled back into view";
}

TEST(MenuScroll, ADragOnATouchScreenScrollsToVolverAndATapChoosesIt) {
  const ProbeDir p = allLevelsOpen();
  // At 844 × 390 the area above the bar is at most 390 − 64 = 326 px tall.
  const std::string args = "--sim-only --touch --size 844x390 --storage store";
  // Down on "4 Las entrañas", a wobble within a tap's slop, then the finger drags up.
  const std::string drag = kToLevels + "31 touch start 1 422 310\n32 touch move 1 425 300\n32 state slop.json\n"
                                       "33 touch move 1 422 150\n34 touch move 1 422 20\n35 touch end 1 422 20\n"
                                       "35 state dragged.json\n";
  // The finger starts at (422, 310) on entry 3, wobbles 3 px across and 10 px up (within the
  // slop), then drags up to y = 20, 290 px in all.
  ASSERT_EQ(p.script(drag, args).status, 0);
  const json levels = p.dump("levels.json"), slop = p.dump("slop.json"), dragged = p.dump("dragged.json");
  ASSERT_EQ(levels["menu"]["screen"], "levels");
  ASSERT_LT(boxTop(levels, 3), 310);
  // y = 310 lies between the top and bottom of entry 3, so the drag begins on an entry and has to
  // be told apart from a tap.
  ASSERT_GT(boxBottom(levels, 3), 310) << "the drag starts on an entry";
  EXPECT_GT(boxBottom(levels, 5), 390 - kHudBarAtLeast) << "\"Volver\" cannot be seen at first";
  EXPECT_EQ(slop["menu"]["scroll"], 0) << "within the slop nothing scrolls";
  EXPECT_EQ(dragged["state"], "menu") << "a drag chooses nothing";
  EXPECT_EQ(dragged["menu"]["screen"], "levels");
  // The selection stays at the first entry; dragging moves the list without selecting.
  EXPECT_EQ(dragged["menu"]["sel"], 0);
  EXPECT_GT(dragged["menu"]["scroll"].get<double>(), 0);
  EXPECT_LE(boxBottom(dragged, 5), 390 - kHudBarAtLeast) << "\"Volver\" dragged into view";

  const auto [x, y] = centreOf(dragged, 5);
  std::ostringstream tap;
  // The tap script repeats the drag first, since each script is a separate run. A second finger
  // then touches Volver's centre and lifts 4 px right and 3 px up, within the slop, so it counts
  // as a tap.
  tap << drag << "40 touch start 2 " << x << ' ' << y << "\n41 touch end 2 " << x + 4 << ' ' << y - 3
      << "\n41 state tapped.json\n";
  ASSERT_EQ(p.script(tap.str(), args).status, 0);
  const json tapped = p.dump("tapped.json");
  EXPECT_EQ(tapped["menu"]["screen"], "main") << "\"Volver\" goes back to the title";
  // Going back to the title resets the scroll to 0.
  EXPECT_EQ(tapped["menu"]["scroll"], 0);
  EXPECT_EQ(heard(tapped, "msel"), 1);
}

// At 1400 x 800 the HUD bar covers y = 780; presses, wheel turns and touches there reach nothing.
TEST(HudBar, PressesWheelTurnsAndTouchesThereReachNoControl) {
  ProbeDir p;
  // A desktop that never grants the pointer lock, so that presses have a place.
  ASSERT_EQ(p.script("0 load 0\n1 set owned.1 1\n"
                     "2 mouse down 1 700 780\n2 state press-bar.json\n3 mouse up 1 700 780\n"
                     "4 pointer 700 780\n5 wheel 1\n5 state wheel-bar.json\n"
                     "6 mouse down 1\n6 state press-area.json\n7 mouse up 1\n"
                     "8 pointer 700 400\n9 wheel 1\n9 state wheel-area.json\n",
                     "--sim-only --no-lock")
                .status,
            0);
  // Frame 1 makes weapon 1 owned so a wheel turn has something to switch to; the presses and wheel
  // turn at y = 780 land on the bar.
  struct Press {
    const char* dump;
    bool firing;
    int weapon;
  };
  // On the bar neither press nor wheel changes firing or weapon. On the play area the press fires
  // and the wheel switches to weapon 1.
  for (const Press& c : {Press{"press-bar.json", false, 0}, Press{"wheel-bar.json", false, 0},
                         Press{"press-area.json", true, 0}, Press{"wheel-area.json", false, 1}}) {
    const json d = p.dump(c.dump);
    EXPECT_EQ(d["state"], "play") << c.dump;
    EXPECT_EQ(d["controls"]["locked"], false) << c.dump;
    EXPECT_EQ(d["controls"]["firing"], c.firing) << c.dump;
    EXPECT_EQ(d["player"]["weapon"], c.weapon) << c.dump;
  }

  ProbeDir touch;
  // Touches 1 and 2 start on the bar at the left and right and move up into the play area; touch 3
  // starts at (200, 500) in the play area and moves 60 px right.
  ASSERT_EQ(
      touch
          .script("0 load 0\n1 state before.json\n"
                  "2 touch start 1 200 780\n3 touch move 1 260 700\n3 state bar-left.json\n4 touch end 1 260 700\n"
                  "5 touch start 2 1000 780\n6 touch move 2 1100 700\n6 state bar-right.json\n"
                  "7 touch end 2 1100 700\n"
                  "8 touch start 3 200 500\n9 touch move 3 260 500\n9 state area.json\n",
                  "--sim-only --touch")
          .status,
      0);
  const json before = touch.dump("before.json");
  struct Touch {
    const char* dump;
    double joyX;
  };
  // Touches that started on the bar leave the stick at (0, 0) even after moving onto the play
  // area; the play-area touch drives the stick to (1, 0).
  for (const Touch& c : {Touch{"bar-left.json", 0}, Touch{"bar-right.json", 0}, Touch{"area.json", 1}}) {
    const json d = touch.dump(c.dump);
    EXPECT_EQ(d["controls"]["joy"], (json{c.joyX, 0.0})) << c.dump;
    // No touch here changes yaw or pitch, including the one that drives the stick.
    EXPECT_EQ(d["player"]["yaw"], before["player"]["yaw"]) << c.dump << ": no look";
    EXPECT_EQ(d["player"]["pitch"], before["player"]["pitch"]) << c.dump;
  }
}

} // namespace
