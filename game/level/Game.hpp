#pragma once
// The part every level controller shares: the scene's screens and cameras, the arrow
// counters on screen, spawning a hero with its weapon and guide lines, and the daily
// counters of shots and won levels.
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"

namespace velmora {

class Stickman;
class GuideLineDrawer;
class Camera;
class Canvas;
class Text;

class Game : public Component {
public:
    const Prefab* lineDrawerPrefab = nullptr;
    Ref<GameObject> win_game;
    Ref<GameObject> lose_game;
    Ref<GameObject> finalCam;
    Ref<Camera> zoomCamera;
    Ref<Canvas> bgCanvas;
    Ref<Text> number_arrow_total_in_map;
    Ref<Text> number_arrow_have_in_map;
    Ref<Text> number_arrow_bonus_in_map;
    std::vector<Ref<GuideLineDrawer>> listDrawers = std::vector<Ref<GuideLineDrawer>>(3);

    // The hero in outfit `outfitid` at `position`, facing `side`; with `isHaveFindPath` it also
    // holds weapon `bowid`, shoots the outfit's arrows and has one guide line per arrow of a
    // volley. Nothing, after a logged line, when the game data hub or a template is missing.
    // The hero of every mode: "Player", in the outfit the player has equipped, with the bow and
    // the path finding.
    Stickman* SpawnHero(Vector3 position, Player_Side side);
    Stickman* SpawnStickman(const std::string& name, Vector3 position, Player_Side side, int outfitid, int bowid,
                            bool isHaveFindPath);
    void StickmanFire();

protected:
    virtual void StickmanDie() {}
    virtual void StickmanFindpath() {}
    virtual void StickmanMeet() {}
    virtual void CompleteLevel();
};

}  // namespace velmora
