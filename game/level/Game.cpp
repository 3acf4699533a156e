/*
 * Gives a level controller the working half of a level: it builds the hero, turns his shot events
 * into counters on screen and in PlayerData, and closes the level. SpawnHero goes through
 * SpawnStickman, then stores the hero and his path component, which the endings later use to
 * unsubscribe and to aim the camera. It must run before ShowArrowCounters, because it reads the
 * bonus arrows that the budget adds in. Handlers are subscribed by member pointer, so an override
 * in a mode such as GetGold receives the event. An ending records its outcome, stops listening,
 * and finishes with the delayed end screen.
 */
#include "game/level/Game.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/mechanics/LiquidConversion.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/DragScreen.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora {

namespace {

constexpr float kEndScreenDelay = 3;
constexpr float kWinWithinSeconds = 40;
// Added to the hero's x, so he stands left of the centre of the end view unless the view limit
// pulls the camera back.
constexpr float kEndCameraAhead = 17;
constexpr float kEndCameraDepth = -30;
constexpr Vector2 kHeroBodySize{3, 10};
// Keeps the template's local pose under `parent`.
template <typename T> T* InstantiateUnder(const Prefab* prefab, Transform& parent) {
    GameObject* object = prefab ? Instantiate(prefab, &parent) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// Where a camera the size of `inner` may stand, as near `wanted` as it can, so that everything
// it shows lies inside the view of `outer`: the play camera's view is the world the level is
// made for, and past it lie the ground's ends and the dark beyond the world.
Vector2 KeepViewInside(const Camera& outer, const Camera& inner, Vector2 wanted) {
    // Half the difference in size on each axis is how far the inner camera may move from the outer
    // one's centre. With half-widths 30 and 12 the slack is 18: around a centre of 0, a wanted x
    // of 22 becomes 18.
    const Vector2 room = outer.halfSize() - inner.halfSize();
    const Vector3 centre = outer.transform().position();
    const auto clamp = [](float value, float middle, float slack) {
        // An inner view as large as the outer one has no room to move, so it is centred. This also
        // keeps std::clamp from being called with its lower bound above its upper one, which is
        // undefined.
        return slack <= 0 ? middle : std::clamp(value, middle - slack, middle + slack);
    };
    return {clamp(wanted.x, centre.x, room.x), clamp(wanted.y, centre.y, room.y)};
}

}  // namespace

Stickman* Game::SpawnStickman(const std::string& name, Vector3 position, Player_Side side, int outfitid, int bowid,
                              bool isHaveFindPath) {
    GameData* hub = GameData::instance.get();
    if (!hub) {
        Log::Error("cannot spawn \"", name, "\": there is no game data hub");
        return nullptr;
    }
    const Prefab* stickmanTemplate = hub->GetStickmanPrefab(outfitid, true);
    if (!stickmanTemplate) {
        Log::Error("cannot spawn \"", name, "\": no stickman template has the id ", outfitid);
        return nullptr;
    }
    Stickman* stickman = Instantiate<Stickman>(stickmanTemplate, position);
    if (!stickman) {
        Log::Error("cannot spawn \"", name, "\": the template \"", stickmanTemplate->name(), "\" holds no stickman");
        return nullptr;
    }
    Transform& hero = stickman->transform();

    // The flag decides only about the weapon and its guide lines here; the path component itself
    // is added by SpawnHero.
    if (isHaveFindPath) {
        Bow* bow = InstantiateUnder<Bow>(hub->GetBowPrefab(bowid), hero);
        if (!bow) {
            Log::Error("\"", name, "\" is spawned without a weapon: no weapon template has the id ", bowid);
        } else {
            // The arrow catalogue is read by outfit: each outfit shoots its own arrow skin.
            bow->SetArrow(hub->GetArrowPrefab(outfitid));
            std::vector<Ref<GuideLineDrawer>> drawers;
            for (int i = 0; i < bow->numArrow; ++i) {
                GuideLineDrawer* drawer = InstantiateUnder<GuideLineDrawer>(lineDrawerPrefab, hero);
                if (!drawer) {
                    Log::Error("\"", name, "\" has no guide line for arrow ", i, ": the level's guide-line template is missing");
                }
                // A missing drawer is still stored, as an empty reference, so that entry i keeps
                // belonging to arrow i.
                drawers.emplace_back(drawer);
            }
            bow->drawer = std::move(drawers);
            stickman->EquipPlayer(*bow);
        }
    }

    stickman->gameObject().SetName(name);
    stickman->SetSide(side);

    // Rebuilt from what actually hangs under the hero, replacing the three empty slots the list
    // starts with. A hero whose template and weapon bring no drawer leaves it empty, which is why
    // StopAiming tests for that.
    listDrawers.clear();
    for (GuideLineDrawer* drawer : stickman->gameObject().GetComponentsInChildren<GuideLineDrawer>()) {
        listDrawers.emplace_back(drawer);
    }
    return stickman;
}

void Game::StickmanFire() {
    PlayerData::fire_20_arows = PlayerData::fire_20_arows + 1;
    PlayerData::fire_60_arows = PlayerData::fire_60_arows + 1;
}

// The part of a win's daily counters that does not depend on the mode; an override calls this
// first and then adds its own, as GetGold does.
void Game::CompleteLevel() {
    PlayerData::complete_5_game = PlayerData::complete_5_game + 1;
    PlayerData::complete_15_level = PlayerData::complete_15_level + 1;
}

// ---- the hero and the budget -----------------------------------------------------------

Stickman* Game::SpawnHero(Transform* marker, Player_Side side, std::string_view modeName) {
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySpawn();

    const int outfit = Wardrobe::Equipped();
    // Without a marker the hero is placed at the origin rather than not at all.
    Stickman* hero = SpawnStickman("Player", marker ? marker->position() : Vector3{}, side, outfit, 0, true);
    if (!hero) {
        Log::Error(modeName, ": the hero could not be spawned (outfit ", outfit, ")");
        return nullptr;
    }
    s = hero;
    if (controller) controller->archer = hero;

    auto& body = hero->gameObject().AddComponent<BoxCollider2D>();
    body.SetSize(kHeroBodySize);
    body.SetOffset({0, 0});

    // Each of these subscriptions, and the two on the path component below, has its matching
    // Unsubscribe in StopListeningToHero; a new one here needs its partner there.
    hero->OnStickmanFireArrow.Subscribe(this, &Game::StickmanFireArrow);
    hero->PlaySpawn();
    hero->OnStickmanFire.Subscribe(this, &Game::StickmanFire);
    hero->OnStickmanOneArow.Subscribe(this, &Game::StickmanFireOneArow);

    // Kept for ShowArrowCounters, which would otherwise add a bonus of 0.
    number_arrow_bonus = hero->GetArowBonus();

    auto& path = hero->gameObject().AddComponent<StickmanFindPath>();
    path.s = hero;
    path.anim = hero->anima;
    findPath_ = &path;
    path.OnStickmanMeet.Subscribe(this, &Game::StickmanMeet);
    path.OnStickmanDie.Subscribe(this, &Game::StickmanDie);
    return hero;
}

void Game::ShowArrowCounters(int granted) {
    arrow_in_map = granted;
    // A level granting 3 arrows to a hero with a bonus of 2 gives a budget of 5, and the texts
    // read "5", "3" and "+ 2". Only the first text is rewritten as shots are made.
    total_arrow_in_map = arrow_in_map + number_arrow_bonus;
    if (number_arrow_total_in_map) number_arrow_total_in_map->SetText(std::to_string(total_arrow_in_map));
    if (number_arrow_have_in_map) number_arrow_have_in_map->SetText(std::to_string(arrow_in_map));
    if (number_arrow_bonus_in_map) number_arrow_bonus_in_map->SetText("+ " + std::to_string(number_arrow_bonus));
}

void Game::StickmanFireOneArow() {
    // A call that finds the budget already at 0 counts no shot and only turns dragging off.
    if (total_arrow_in_map <= 0) {
        if (dragScreen) dragScreen->SetCanDragSreen(false);
    } else {
        total_arrow_in_map -= 1;
        PlayerData::number_arrow_in_life += 1;
        if (total_arrow_in_map < 0) total_arrow_in_map = 0;
        const int target = PlayerData::arrow_in_life;
        // Tested for equality, not for "at least", so the toast appears on the shot that reaches
        // the target and not again on later ones.
        if (PlayerData::number_arrow_in_life == target) Toast("Shoot " + std::to_string(target) + " arrows");
    }
    if (number_arrow_total_in_map) number_arrow_total_in_map->SetText(std::to_string(total_arrow_in_map));
}

void Game::StickmanFireArrow(bool nail, bool /*wall*/) {
    // One landing outside a pin clears the flag for the rest of the level: pin, wall, pin ends as
    // false.
    isFullArrowToNail = isFullArrowToNail && nail;
    if (nail) {
        PlayerData::number_fire_to_nail_in_life += 1;
        const int target = PlayerData::fire_to_nail_in_life;
        if (PlayerData::number_fire_to_nail_in_life == target) Toast("Shoot at lock " + std::to_string(target) + " times");
    }
}

// ---- liquids ---------------------------------------------------------------------------

void Game::InstanceLiquidAndWater(const std::vector<Ref<Transform>>& lavaMarkers,
                                  const std::vector<Ref<Transform>>& waterMarkers) {
    // The lava loop follows the music switch.
    if (!lavaMarkers.empty() && PlayerData::isTheme > 0 && sourceLava) {
        sourceLava->Stop();
        sourceLava->clip = lava;
        sourceLava->loop = true;
        sourceLava->Play();
    }
    if (!liquidGenerator) return;
    const auto pour = [this](const std::vector<Ref<Transform>>& markers, DynamicParticle::STATES state) {
        for (const Ref<Transform>& marker : markers) {
            if (!marker) continue;
            const Vector3 at = marker->position();
            if (at.x != 0 && at.y != 0) StartSequence(liquidGenerator->InstaneLiqui(*marker, state));
        }
    };
    pour(lavaMarkers, DynamicParticle::STATES::LAVA);
    pour(waterMarkers, DynamicParticle::STATES::WATER);
}

void Game::LavaChangeToRock(Transform& childLiquid, Transform& childWater) {
    LiquidConversion::LavaChangeToRock(childLiquid, childWater, {*this, sourceLava, ui_popup});
}

// ---- the endings -----------------------------------------------------------------------

void Game::StopAiming() {
    if (dragScreen) dragScreen->SetCanDragSreen(false);
    if (!listDrawers.empty() && listDrawers[0]) listDrawers[0]->HideShootLine();
    if (line) line->SetActive(false);
}

void Game::StopListeningToHero() {
    StopAiming();
    // The references to the hero and his path are kept, not cleared: GetGold still calls
    // SpareTheWinner and plays his animations after this, and the camera swing needs his position.
    if (s) {
        s->OnStickmanFireArrow.Unsubscribe(this, &Game::StickmanFireArrow);
        s->OnStickmanFire.Unsubscribe(this, &Game::StickmanFire);
        s->OnStickmanOneArow.Unsubscribe(this, &Game::StickmanFireOneArow);
    }
    if (findPath_) {
        findPath_->OnStickmanMeet.Unsubscribe(this, &Game::StickmanMeet);
        findPath_->OnStickmanDie.Unsubscribe(this, &Game::StickmanDie);
    }
}

void Game::SpareTheWinner() {
    if (findPath_) findPath_->SetCollision(false);
    if (s) s->StickmanDie(false);
}

void Game::CountWinForAchievement() {
    PlayerData::number_win_five_game_in_life += 1;
    if (const int target = PlayerData::win_five_game_in_life; PlayerData::number_win_five_game_in_life == target) {
        Toast("Complete " + std::to_string(target) + " levels");
    }
}

void Game::SetWinFlags() {
    // Exactly 40 seconds still counts. The clock may keep running after the win, so this has to be
    // called before the ending starts waiting.
    PlayerData::complete_level_40s = time_play <= kWinWithinSeconds;
    PlayerData::all_arrow_to_nail = isFullArrowToNail;
}

void Game::ToastLavaDeath() {
    // Only compares; raising the counter here would count the same death twice.
    if (const int target = PlayerData::death_in_life; PlayerData::number_death_lava_in_life == target) {
        Toast("Die from lava " + std::to_string(target) + " times");
    }
}

// The screen is taken by value so that the coroutine holds its own reference across the wait, and
// it is tested again afterwards.
Sequence Game::ShowEndScreen(Ref<GameObject> screen) {
    co_await Wait(kEndScreenDelay);
    if (screen) screen->SetActive(true);
    MoveCameraToStickman();
}

void Game::MoveCameraToStickman() {
    // Fetched before the play camera is switched off; its view is still needed below to limit
    // where the end camera may stand.
    const Camera* play = finalCam ? finalCam->GetComponent<Camera>() : nullptr;
    if (finalCam) finalCam->SetActive(false);
    if (!zoomCamera) return;
    zoomCamera->gameObject().SetActive(true);
    if (bgCanvas) bgCanvas->SetWorldCamera(zoomCamera.get());

    if (auto* tween = zoomCamera->GetComponent<TweenPosition>()) {
        tween->SetEnabled(true);
        const Vector3 camera = zoomCamera->transform().position();
        // Start and end share the same depth, so the swing moves in x and y only. Without a hero
        // the camera's own position stands in for his.
        tween->from = {camera.x, camera.y, kEndCameraDepth};
        const Vector3 hero = s ? s->transform().position() : camera;
        Vector2 to{hero.x + kEndCameraAhead, hero.y};
        if (play) to = KeepViewInside(*play, *zoomCamera, to);
        tween->to = {to.x, to.y, kEndCameraDepth};
        tween->PlayForward();
        tween->ResetToBeginning();
    }
}

void Game::Toast(std::string text) {
    if (ui_popup) StartSequence(ui_popup->Popup(std::move(text)));
}

void Game::RecordEnding(LevelOutcome::Kind kind, const char* reason) {
    // The guard protects the reason and time along with the kind, so an arrow loss that comes up
    // after a win cannot overwrite any of them.
    if (outcome_.ended()) return;
    outcome_.kind = kind;
    outcome_.reason = reason;
    outcome_.time = time_play;
}

}  // namespace velmora
