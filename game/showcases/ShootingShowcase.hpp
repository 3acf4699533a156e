#pragma once
// The aiming showcase (`velmora --showcase aiming`): a hero on a ledge, a pin holding a pile
// of coins, a pin that slides back and forth and a wall, and a scripted player who drags,
// holds the aim for a moment and lets go, four times. Also the archer spawner and the
// scripted player it shares with the aiming tests and benchmarks.
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Stickman;

// A hero of outfit `outfitId` holding weapon `weaponId` with one guide line per arrow from
// `lineDrawer`, as the level spawner puts it together, given the body collider the level
// controllers add. Built in the active scene; none (after a logged line) when the hero
// templates cannot be had.
Stickman* SpawnArcher(Vector3 position, Player_Side side, int outfitId, int weaponId, const Prefab* lineDrawer);

// The launch angle (degrees, from +x) that carries an arrow from `from` through `to` at
// `speed`, falling as the arrows do: the flatter of the two arcs, or 45 degrees towards the
// target when it is out of reach.
float LaunchAngleTo(Vector2 from, Vector2 to, float speed);

// One scripted shot: press at `pressAt` (world), drag back `dragLength` units, steering the
// drag like a player who watches the guide line until the weapon points on the arc to
// `target`, hold, release.
struct ScriptedShot {
    float at = 0;              // seconds after the script starts
    Vector2 target;
    Vector2 pressAt;
    float dragLength = 13;     // world units; 12.5 or more is full force
    float holdSeconds = 0.6f;  // after the steering
};

// Plays its shots through the pointer input, so they go the whole way through the touch
// area, the controller and the hero.
class ScriptedArcher : public Component {
public:
    Ref<Stickman> archer;
    std::vector<ScriptedShot> shots;
    int released = 0;       // shots let go so far
    bool aiming = false;    // between a press and its release

    void Start() override;

private:
    Sequence Play();
    Sequence Take(const ScriptedShot& shot);
    // Where the middle shoot point of the archer's weapon points, in degrees.
    float WeaponAngle() const;
};

void BuildAimingShowcase(Scene& scene);

}  // namespace velmora
