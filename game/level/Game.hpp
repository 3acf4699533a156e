#pragma once
// The part every level controller shares: the scene's screens and cameras, the arrow
// counters on screen, spawning a hero with its weapon and guide lines, and the daily
// counters of shots and won levels. Below that, the steps the three mode controllers take
// alike: laying out the selected level, spawning the hero with his path finding and his
// events, counting the shots against the budget and the landed arrows, pouring the pools,
// putting lava out, stopping to listen, the end screen with its camera swing, the toasts,
// and the outcome the replays and tools read.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Core.hpp"
#include "game/core/GameTypes.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/level/LiquidReceiver.hpp"

namespace velmora {

class AudioSource;
class Camera;
class Canvas;
class DragScreen;
class GuideLineDrawer;
class ParticleGenerator;
class PlayerController;
class Stickman;
class StickmanFindPath;
class Text;
class UIPopupComplete;

class Game : public Component, public LiquidReceiver, public LevelReport {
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

    // The scene references and the play state every mode controller keeps alike.
    Ref<PlayerController> controller;  // the aim controller; its archer is the hero
    Ref<ParticleGenerator> liquidGenerator;
    Ref<DragScreen> dragScreen;  // switched off whenever the controller stops listening
    Ref<UIPopupComplete> ui_popup;
    Ref<GameObject> line;  // the drag line shown while aiming
    Ref<AudioSource> sourceLava;
    AudioClipPtr lava;  // the lava loop
    Ref<Stickman> s;    // the hero
    int arrow_in_map = 0;
    int number_arrow_bonus = 0;
    int total_arrow_in_map = 0;  // shots left; never below 0
    float time_play = 0;         // scaled seconds since the controller's first frame
    bool isFullArrowToNail = true;

    // The hero in outfit `outfitid` at `position`, facing `side`; with `isHaveFindPath` it also
    // holds weapon `bowid`, shoots the outfit's arrows and has one guide line per arrow of a
    // volley. Nothing, after a logged line, when the game data hub or a template is missing.
    Stickman* SpawnStickman(const std::string& name, Vector3 position, Player_Side side, int outfitid, int bowid,
                            bool isHaveFindPath);
    // One arrow has left the hero's weapon (OnStickmanFire): the two daily arrow counters.
    void StickmanFire();
    // A shot has been made: one arrow less (never below 0), the lifetime shot counter and its
    // toast; with none left, dragging goes off (the shot itself still flies).
    void StickmanFireOneArow();
    // One arrow has landed: the all-arrows-in-pins flag, the pin counter and its toast. The
    // modes override it to test for running out of arrows first, then call this.
    virtual void StickmanFireArrow(bool nail, bool wall);

    // Lava met water 0.7 s ago: the pool goes out, the water goes, the lava loop stops.
    void LavaChangeToRock(Transform& childLiquid, Transform& childWater) override;
    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::NONE; }

    // Seconds a level waits after its last arrow has landed, where that arrow may still win it
    // (lava or a bomb set loose in the hunt, a chest dropped onto the hero).
    static constexpr float kOverArrowGrace = 5;

    const LevelOutcome& levelOutcome() const override { return outcome_; }
    float levelTime() const override { return time_play; }
    int arrowsLeft() const override { return total_arrow_in_map; }

protected:
    virtual void StickmanDie() {}
    virtual void StickmanFindpath() {}
    virtual void StickmanMeet() {}
    virtual void CompleteLevel();

    // ---- the steps the modes share -----------------------------------------------------

    // Instantiates the layout of level `selected` (1-based) of `maps` where its template
    // stands and gives its descriptor; null after a logged line naming `modeName`.
    template <typename LevelMap>
    LevelMap* InstantiateLevel(const std::vector<const Prefab*>& maps, int selected, std::string_view modeName);

    // The hero "Player" at `marker` facing `side` in the equipped outfit (Wardrobe::Equipped), with bow 0, path
    // finding and the (3, 10) body box; the aim controller's archer. Subscribes
    // StickmanFireArrow, StickmanFire and StickmanFireOneArow to his shots, reads his bonus
    // arrows, and gives him a StickmanFindPath whose meeting and lava death call StickmanMeet
    // and StickmanDie (a mode without a goal leaves StickmanMeet the base's no-op). Null after
    // a logged line when he cannot be spawned.
    Stickman* SpawnHero(Transform* marker, Player_Side side, std::string_view modeName);
    // The hero's path component, once spawned.
    StickmanFindPath* heroPath() const { return findPath_.get(); }

    // The level grants `granted` arrows: the budget is those plus the hero's bonus, shown on
    // the three counters.
    void ShowArrowCounters(int granted);

    // Starts the lava loop (by the music switch) and one pool per marker, lava first; a
    // marker at x = 0 or y = 0 pours nothing.
    void InstanceLiquidAndWater(const std::vector<Ref<Transform>>& lavaMarkers,
                                const std::vector<Ref<Transform>>& waterMarkers);

    // The goal is reached: lava or a bomb reaching the hero from now on neither kills him nor
    // counts a death, so nothing undoes the win.
    void SpareTheWinner();

    // Switches dragging off and hides the shoot and drag lines.
    void StopAiming();
    // Stops listening to the hero: aiming off, his three shot events and his path
    // component's meeting and lava death. The modes add their own goal, monsters and pins.
    void StopListeningToHero();

    // Lifetime counters of a win, with their toasts: the levels won; the win's two bonus flags.
    void CountWinForAchievement();
    void SetWinFlags();
    // The lava-death toast, when the lifetime deaths (already counted by the hero's path
    // component) reach their target.
    void ToastLavaDeath();

    // The tail of every ending: 3 s later, `screen` shows and the camera swings to the hero.
    Sequence ShowEndScreen(Ref<GameObject> screen);
    void MoveCameraToStickman();

    void Toast(std::string text);
    // The first ending reached is the level's; later ones change nothing here.
    void RecordEnding(LevelOutcome::Kind kind, const char* reason);

private:
    Ref<StickmanFindPath> findPath_;
    LevelOutcome outcome_;
};

template <typename LevelMap>
LevelMap* Game::InstantiateLevel(const std::vector<const Prefab*>& maps, int selected, std::string_view modeName) {
    const int index = selected - 1;
    const Prefab* layout = index >= 0 && index < static_cast<int>(maps.size()) ? maps[index] : nullptr;
    if (!layout) {
        Log::Error(modeName, " level ", selected, " has no layout (", maps.size(), " levels); nothing to play");
        return nullptr;
    }
    GameObject* map = Instantiate(layout);  // where the template stands
    LevelMap* descriptor = map ? map->GetComponent<LevelMap>() : nullptr;
    if (!descriptor) Log::Error("the layout of ", modeName, " level ", selected, " has no level descriptor");
    return descriptor;
}

}  // namespace velmora
