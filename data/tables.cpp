/*
 * Linear scans of the monster and pickup tables by map letter, returning the first matching row or
 * nullptr.
 */
#include "data/tables.h"

namespace data {

const EnemyConfig* findEnemy(char letter) {
  for (const EnemyConfig& c : ENEMY)
    if (c.key == letter) return &c;
  return nullptr;
}

const PickupEffect* findPickup(char letter) {
  for (const PickupEffect& p : PICKUPS)
    if (p.letter == letter) return &p;
  return nullptr;
}

} // namespace data
