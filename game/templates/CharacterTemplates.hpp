#pragma once
// Templates of the non-player characters the levels spawn.
#include <memory>

#include "engine/core/Prefab.hpp"

namespace velmora {

// The princess of the save-people mode ("Princess", the name the hero's path finding looks
// for): her rig on a child sized so that at the scale of 3 the level controller gives her
// she stands about as tall as the hero, a dynamic body that does not tip over, a box
// collider around her, and the flames, inactive until she burns.
std::shared_ptr<const Prefab> MakePrincessPrefab();

// The treasure chest of the get-gold mode ("GoldG", the name the hero's path finding looks
// for): its rig, a dynamic body that falls when the pin under it goes but does not tip over,
// on the characters' layer so that arrows fly through it; the coin burst, the flames and the
// burnt chest, the last two inactive until lava reaches it.
std::shared_ptr<const Prefab> MakeGoldPrefab();

// A monster of the hunting mode ("Enemy", the name bombs look for): its rig on a child, about
// 11 units tall at the scale of 5 the level controller gives it, a dynamic body that does not
// tip over and a box around it on the "Enemy" layer (arrows pass through it, its own rays do
// not see it), and the flames, inactive until it burns.
std::shared_ptr<const Prefab> MakeEnemyPrefab();

// A crate of explosives ("Bomb", tagged "Bomb"): a dynamic body that falls when what holds it
// goes, a box the size of the crate, the blast over it (inactive until it goes off) and the
// explosion effect it leaves behind.
std::shared_ptr<const Prefab> MakeBombPrefab();

}  // namespace velmora
