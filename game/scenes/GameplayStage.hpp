#pragma once
// What every gameplay scene ("gameplay_savepeople", "gameplay_getgold", "gameplay_killenemy")
// is built on: the services hub, the play camera and the end-of-level camera, the sky, the
// screen-edge walls, the touch area with the aim controller, the level title, the arrow
// counters, the result screens with the toast, the way home (a button, and Esc), the level's
// help (the hint button, the hints' ghost, the tutorial hand) and the fade, plus the liquid
// generator with the lava's sound. A mode's scene builds the stage, adds its
// controller on `controllerObject` and wires it with `WireLevelController`.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "game/core/PlayerData.hpp"
#include "game/screens/LevelHelp.hpp"
#include "game/screens/ResultScreens.hpp"

namespace velmora {

class AudioSource;
class Camera;
class Canvas;
class Game;
class GameObject;
class ParticleGenerator;
class PlayerController;
class Prefab;
class Scene;
class Text;

struct ArrowCounters {
    Text& total;
    Text& granted;
    Text& bonus;
};

struct GameplayStage {
    Camera& playCamera;
    Camera& endCamera;
    Canvas& background;
    PlayerController& aim;
    GameObject& uiRoot;
    ArrowCounters counters;
    ResultScreens screens;
    GameObject& controllerObject;  // holds the liquid generator and the lava's sound
    ParticleGenerator& liquidGenerator;
    AudioSource& lavaSound;
    AudioClipPtr lavaClip;
    LevelHelp help;  // the hint button, the hints' ghost, the tutorial hand
};

// Builds the stage of level `levelNumber` of `mode`, its title reading "LEVEL `levelNumber`" (or the name of the file that overrides the mode);
// the controller's object is called `controllerName`.
GameplayStage BuildGameplayStage(Scene& scene, const std::string& controllerName, PlayerData::MODE_GAME mode,
                                 int levelNumber);

// The mode's level layouts as a controller holds them: element n - 1 is level n, null where that
// level's file is bad.
std::vector<const Prefab*> LevelLayoutsOf(PlayerData::MODE_GAME mode);

// A character template (princess, chest, monster, bomb) built once and held for the whole run.
template <std::shared_ptr<const Prefab> (*Make)()>
const Prefab* HeldTemplate() {
    static const std::shared_ptr<const Prefab> prefab = Make();
    return prefab.get();
}

// Sets the references every level controller shares: screens, cameras, counters, guide lines,
// the aim controller with its touch area and drag line, the toast, the liquid generator and
// the lava's sound.
void WireLevelController(Game& controller, const GameplayStage& stage);

}  // namespace velmora
