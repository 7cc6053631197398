/*
 * Turns a running game into one JSON object with fixed key names, for the probe's dumps. dumpState
 * reads the world, player, menu, HUD, effects, controls, settings, stored progress and scene
 * counts, and converts enums to their names and single-character fields to one-letter strings. The
 * small helpers here fill in the per-monster frame name, the arsenal names and the level group's
 * mesh and light counts. dumpState is not read-only: it empties the game's list of requested
 * sounds. Each dump therefore lists only the sounds asked for since the previous dump, so the
 * order and spacing of dumps change what they contain.
 */
#include "tools/probe/dump.h"

#include "sim/game.h"
#include "ui/input.h"

namespace probe {

using nlohmann::json;

// The name of the frame a monster's sprite shows, found by its texture.
static std::string frameName(const sim::Game& g, const sim::Enemy& e) {
  // Either lookup can fail, for example when the sprite is gone. A failed lookup gives an empty
  // name instead of a crash.
  const scene::Sprite* s = g.scene.sprites.get(e.sprite);
  const sim::FrameSet* fs = g.art.FR(e.fr);
  if (!s || !fs) return "";
  // Only the boss frames are tried, and the match is by the identity of the texture the sprite
  // currently shows. Any other monster, or a texture outside that set, falls through to the empty
  // string.
  for (sim::Frame f : sim::BOSS_FRAMES)
    if (fs->get(f) == s->material.map) return std::string(nameOf(f));
  return "";
}

// The seven cells are returned as names in their original order, so position i in the array is
// cell i.
static json arsenalNames(const std::array<ui::ArsenalCell, 7>& cells) {
  json names = json::array();
  for (ui::ArsenalCell c : cells) names.push_back(std::string(nameOf(c)));
  return names;
}

static int countMeshes(const scene::Scene& s) {
  // With no level group loaded the count is 0, not an error, so the dump also works before a level
  // exists.
  return s.levelGroup ? static_cast<int>(s.levelGroup->meshes.size()) : 0;
}
static int countLights(const scene::Scene& s) {
  return s.levelGroup ? static_cast<int>(s.levelGroup->lights.size()) : 0;
}

// Reads the player and world through the aliases below. The caller supplies the frame number and
// clock time, so the dump repeats them rather than reading a clock itself.
json dumpState(sim::Game& g, long frame, double timeMs) {
  const sim::World& w = g.world;
  const sim::Player& p = w.player;
  json d;
  d["frame"] = frame;
  d["time_ms"] = timeMs;
  d["state"] = sim::stateName(g.state);
  const ui::MenuState& m = g.menu;
  d["menu"] = {{"open", m.open},
               {"screen", std::string(nameOf(m.screen))},
               {"base", std::string(nameOf(m.baseScreen))},
               {"sel", m.sel},
               {"head", m.view.head},
               {"stats", m.view.stats ? json(*m.view.stats) : json(nullptr)},
               {"panel", m.view.panel},
               {"items", m.view.items},
               {"scroll", m.scroll}}; // CSS px the content is scrolled up
  // Where each entry is drawn (x, y, w, h in window px), for pointing at it; empty while closed.
  d["menu"]["boxes"] = g.ui.entryBoxes ? json(g.ui.entryBoxes(g)) : json::array();
  d["unlocked"] = g.unlocked;
  // Reads the progress entry through the platform on every dump, so the dump shows what is
  // actually on disk. Any result other than text becomes null.
  const sim::StoreRead stored = g.platform->readStore(sim::kProgressKey);
  d["stored"] = stored.kind == sim::StoreRead::Kind::text ? json(stored.text) : json(nullptr);
  d["level"] = {{"index", g.map.curLevel}, {"MW", g.map.MW}, {"MH", g.map.MH}, {"WALL_H", g.map.WALL_H}};
  d["player"] = {{"x", p.x},
                 {"z", p.z},
                 {"yaw", p.yaw},
                 {"pitch", p.pitch},
                 {"hp", p.hp},
                 {"weapon", p.weapon},
                 {"owned", p.owned},
                 {"ammo", {{"bal", p.ammo.bal}, {"car", p.ammo.car}, {"coh", p.ammo.coh}, {"cel", p.ammo.cel}}}};
  d["counters"] = {{"kills", w.kills}, {"totalEnemies", w.totalEnemies}, {"elapsed", w.elapsed}, {"doneT", w.doneT}};
  const sim::FrameFx& f = g.fx;
  d["fx"] = {{"fireCd", f.fireCd},     {"recoil", f.recoil},   {"flash", f.flash}, {"hurtT", f.hurtT},
             {"pickT", f.pickT},       {"switchT", f.switchT}, {"spin", f.spin},   {"spinV", f.spinV},
             {"bobPhase", f.bobPhase}, {"moveAmt", f.moveAmt}, {"msgT", f.msgT},   {"flowT", f.flowT}};
  json enemies = json::array();
  for (const sim::Enemy& e : w.enemies)
    enemies.push_back({{"t", std::string(1, e.t)},
                       {"fr", std::string(1, e.fr)},
                       {"x", e.x},
                       {"z", e.z},
                       {"hp", e.hp},
                       {"awake", e.awake},
                       {"dead", e.dead},
                       {"cd", e.cd},
                       {"atkT", e.atkT},
                       {"painT", e.painT},
                       {"frame", frameName(g, e)},
                       {"mode", e.mode == sim::BossMode::none ? json(nullptr) : json(std::string(nameOf(e.mode)))},
                       {"enraged", e.enraged}});
  d["enemies"] = enemies;
  json projectiles = json::array();
  for (const sim::Projectile& q : w.projectiles)
    projectiles.push_back({{"kind", std::string(nameOf(q.kind))},
                           {"owner", std::string(1, q.owner)},
                           {"x", q.x},
                           {"y", q.y},
                           {"z", q.z},
                           {"life", q.life}});
  d["projectiles"] = projectiles;
  // Only the number of particles is dumped, not their contents.
  d["particles"] = w.particles.size();
  json pickups = json::array();
  for (const sim::Pickup& q : w.pickups) pickups.push_back({{"t", std::string(1, q.t)}, {"x", q.x}, {"z", q.z}});
  d["pickups"] = pickups;
  const ui::Hud& h = g.hud;
  d["hud"] = {{"hp", h.hp},           {"hpLow", h.hpLow},     {"ammo", h.ammo},
              {"ammoLab", h.ammoLab}, {"ammoLow", h.ammoLow}, {"arsenal", arsenalNames(h.arsenal)},
              {"wname", h.wname},     {"kills", h.kills}};
  d["msg"] = h.msg;
  d["bossbar"] = {{"on", h.bossOn}, {"fill", h.bossFill}};
  d["controls"] = {{"firing", g.controls.firing},
                   {"joy", {g.controls.joyX, g.controls.joyY}},
                   {"locked", g.platform->pointerLocked()}};
  // The current cursor's enum value is used as an index into the table of cursor names.
  d["cursor"] = ui::kPointerCursorNames[size_t(ui::currentCursor(g))];
  d["settings"] = {{"vol", g.settings.vol}, {"sens", g.settings.sens}, {"inv", g.settings.inv}};
  json sounds = json::array();
  for (const audio::SoundRequest& r : g.sounds)
    sounds.push_back({{"frame", r.frame}, {"name", r.name}, {"vol", r.vol}, {"heard", r.heard}});
  d["sounds"] = sounds;
  g.sounds.clear(); // each dump lists what was asked for since the one before
  // Sprite, mesh and light counts show how much the scene holds.
  d["scene"] = {
      {"sprites", g.scene.sprites.count()}, {"levelMeshes", countMeshes(g.scene)}, {"lights", countLights(g.scene)}};
  return d;
}

} // namespace probe
