#include "game/level/SavePeopleMode.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPrincess.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/mechanics/LiquidConversion.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/shooting/DragScreen.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora {

namespace {

constexpr float kEndScreenDelay = 3;
constexpr float kSetOffDelay = 1;
constexpr float kWinWithinSeconds = 40;
constexpr float kEndCameraAhead = 17;
constexpr float kEndCameraDepth = -30;
constexpr float kPrincessScale = 3;

}  // namespace

// ---- level start and the frame clock --------------------------------------------------

void SavePeopleMode::Start() {
    PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;

    const int index = PlayerData::level_select_save_people - 1;
    const Prefab* layout = index >= 0 && index < static_cast<int>(save_people_map.size()) ? save_people_map[index] : nullptr;
    if (!layout) {
        Log::Error("save_people level ", PlayerData::level_select_save_people, " has no layout (", save_people_map.size(),
                   " levels); nothing to play");
        return;
    }
    GameObject* map = Instantiate(layout);  // where the template stands
    levelMapSavePeople = map ? map->GetComponent<LevelMapSavePeople>() : nullptr;
    if (!levelMapSavePeople) {
        Log::Error("the layout of save_people level ", PlayerData::level_select_save_people, " has no LevelMapSavePeople");
        return;
    }

    SpawnPlayer();
    if (PlayerData::mode1 == 0) PlayerData::mode1 = 1;

    arrow_in_map = levelMapSavePeople->GetNumberArrow();
    total_arrow_in_map = arrow_in_map + number_arrow_bonus;
    if (number_arrow_total_in_map) number_arrow_total_in_map->SetText(std::to_string(total_arrow_in_map));
    if (number_arrow_have_in_map) number_arrow_have_in_map->SetText(std::to_string(arrow_in_map));
    if (number_arrow_bonus_in_map) number_arrow_bonus_in_map->SetText("+ " + std::to_string(number_arrow_bonus));
}

void SavePeopleMode::Update() { time_play += Time::deltaTime(); }

// ---- spawning -------------------------------------------------------------------------

void SavePeopleMode::SpawnPlayer() {
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySpawn();

    Transform* heroMark = levelMapSavePeople->GetPosStick();
    Stickman* hero = SpawnHero(heroMark ? heroMark->position() : Vector3{}, levelMapSavePeople->GetSidePlayer());
    if (!hero) {
        Log::Error("save_people: the hero could not be spawned (outfit ", static_cast<int>(PlayerData::stick_man_select), ")");
        return;
    }
    s = hero;
    if (controller) controller->archer = hero;

    auto& body = hero->gameObject().AddComponent<BoxCollider2D>();
    body.SetSize({3, 10});
    body.SetOffset({0, 0});

    hero->OnStickmanFireArrow.Subscribe(this, &SavePeopleMode::StickmanFireArrow);
    hero->PlaySpawn();
    hero->OnStickmanFire.Subscribe(this, &SavePeopleMode::StickmanFire);
    hero->OnStickmanOneArow.Subscribe(this, &SavePeopleMode::StickmanFireOneArow);

    number_arrow_bonus = hero->number_arow_bonus;

    auto& path = hero->gameObject().AddComponent<StickmanFindPath>();
    path.s = hero;
    path.anim = hero->anima;
    findPath_ = &path;
    path.OnStickmanMeet.Subscribe(this, &SavePeopleMode::StickmanMeet);
    path.OnStickmanDie.Subscribe(this, &SavePeopleMode::StickmanDie);

    Transform* princessMark = levelMapSavePeople->GetPosStickPeople();
    if (GameObject* princess = Instantiate(people, princessMark ? princessMark->position() : Vector3{}, Vector3{})) {
        const float facing = levelMapSavePeople->GetSidePeople() == Player_Side::Right ? kPrincessScale : -kPrincessScale;
        princess->transform().SetLocalScale({facing, kPrincessScale, kPrincessScale});
        g = princess->GetComponent<StickmanPrincess>();
    }
    if (g) {
        g->OnPrincessDie.Subscribe(this, &SavePeopleMode::StickmanPrincessDie);
        g->SetAnimation(State_Anim_Princess::IDLE);
    } else {
        Log::Error("save_people: the princess template is missing or has no StickmanPrincess");
    }

    levelMapSavePeople->ActionNail(Action(this, &SavePeopleMode::StickmanFindpath));
    StartSequence(InstanceLiquidAndWater());
}

Sequence SavePeopleMode::InstanceLiquidAndWater() {
    const LevelMapSavePeople& map = *levelMapSavePeople;
    // The lava loop follows the music switch.
    if (!map.GetListLiquid().empty() && PlayerData::isTheme > 0 && sourceLava) {
        sourceLava->Stop();
        sourceLava->clip = lava;
        sourceLava->loop = true;
        sourceLava->Play();
    }
    if (liquidGenerator) {
        const auto pour = [this](const std::vector<Ref<Transform>>& markers, DynamicParticle::STATES state) {
            for (const Ref<Transform>& marker : markers) {
                if (!marker) continue;
                const Vector3 at = marker->position();
                if (at.x != 0 && at.y != 0) StartSequence(liquidGenerator->InstaneLiqui(*marker, state));
            }
        };
        pour(map.GetListLiquid(), DynamicParticle::STATES::LAVA);
        pour(map.GetListWater(), DynamicParticle::STATES::WATER);
    }
    co_return;
}

// ---- shots and landings ---------------------------------------------------------------

void SavePeopleMode::StickmanFireOneArow() {
    if (total_arrow_in_map <= 0) {
        if (dragScreen) dragScreen->SetCanDragSreen(false);
    } else {
        total_arrow_in_map -= 1;
        PlayerData::number_arrow_in_life += 1;
        if (total_arrow_in_map < 0) total_arrow_in_map = 0;
        const int target = PlayerData::arrow_in_life;
        if (PlayerData::number_arrow_in_life == target) Toast("Shoot " + std::to_string(target) + " arrows");
    }
    if (number_arrow_total_in_map) number_arrow_total_in_map->SetText(std::to_string(total_arrow_in_map));
}

void SavePeopleMode::StickmanFireArrow(bool nail, bool /*wall*/) {
    if (!levelMapSavePeople) return;
    if (!levelMapSavePeople->isReadyFindPath() && total_arrow_in_map == 0) StartSequence(OverArrowInMap());
    isFullArrowToNail = isFullArrowToNail && nail;
    if (nail) {
        PlayerData::number_fire_to_nail_in_life += 1;
        const int target = PlayerData::fire_to_nail_in_life;
        if (PlayerData::number_fire_to_nail_in_life == target) Toast("Shoot at lock " + std::to_string(target) + " times");
    }
}

// ---- the walk -------------------------------------------------------------------------

void SavePeopleMode::StickmanFindpath() {
    if (levelMapSavePeople && levelMapSavePeople->isReadyFindPath()) StartSequence(SetTargetAI());
}

Sequence SavePeopleMode::SetTargetAI() {
    co_await Wait(kSetOffDelay);
    if (!s || !g) co_return;
    const Vector3 toPrincess = (g->transform().position() - s->transform().position()).normalized();
    s->transform().SetLocalScale(toPrincess.x < 0 ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
    if (dragScreen) dragScreen->SetCanDragSreen(false);
    if (line) line->SetActive(false);
    if (!listDrawers.empty() && listDrawers[0]) listDrawers[0]->HideShootLine();
    s->SetTargetPathDestination(&g->transform(), true);
    s->AnimGo();
}

// ---- the four endings -----------------------------------------------------------------

void SavePeopleMode::StickmanMeet() { StartSequence(ActionStickmanMeet()); }

Sequence SavePeopleMode::ActionStickmanMeet() {
    RecordEnding(LevelOutcome::Kind::Win, "meet");
    if (s) s->AnimWin();
    SetPrincessAnimation(State_Anim_Princess::WIN);
    StickManRemoveAction();

    PlayerData::number_win_five_game_in_life += 1;
    if (const int target = PlayerData::win_five_game_in_life; PlayerData::number_win_five_game_in_life == target) {
        Toast("Complete " + std::to_string(target) + " levels");
    }
    PlayerData::number_save_princess_in_life += 1;
    if (const int target = PlayerData::save_princess_in_life; PlayerData::number_save_princess_in_life == target) {
        Toast("Save princess " + std::to_string(target) + " times");
    }
    PlayerData::complete_level_40s = time_play <= kWinWithinSeconds;
    PlayerData::all_arrow_to_nail = isFullArrowToNail;
    CompleteLevel();

    co_await Wait(kEndScreenDelay);
    if (win_game) win_game->SetActive(true);
    MoveCameraToStickman();
}

void SavePeopleMode::CompleteLevel() {
    Game::CompleteLevel();
    PlayerData::complete_3_level_save_people = PlayerData::complete_3_level_save_people + 1;
}

void SavePeopleMode::StickmanDie() {
    Game::StickmanDie();
    StartSequence(ActionStickmanDie());
    if (const int target = PlayerData::death_in_life; PlayerData::number_death_lava_in_life == target) {
        Toast("Die from lava " + std::to_string(target) + " times");
    }
}

Sequence SavePeopleMode::ActionStickmanDie() {
    RecordEnding(LevelOutcome::Kind::Lose, "lava");
    if (dragScreen) dragScreen->SetCanDragSreen(false);
    if (s) {
        StartSequence(s->AnimDieBecauseCollisionToLava());
        s->IsAlive = false;
    }
    SetPrincessAnimation(State_Anim_Princess::LOSE);
    StickManRemoveAction();

    co_await Wait(kEndScreenDelay);
    if (lose_game) lose_game->SetActive(true);
    MoveCameraToStickman();
}

void SavePeopleMode::StickmanPrincessDie() { StartSequence(ActionStickmanPrincessDie()); }

Sequence SavePeopleMode::ActionStickmanPrincessDie() {
    RecordEnding(LevelOutcome::Kind::Lose, "princess");
    if (s) {
        s->SetTargetPathDestination(nullptr, false);
        s->AnimLose();
    }
    SetPrincessAnimation(State_Anim_Princess::DIE);
    StickManRemoveAction();

    co_await Wait(kEndScreenDelay);
    if (lose_game) lose_game->SetActive(true);
    MoveCameraToStickman();
}

Sequence SavePeopleMode::OverArrowInMap() {
    RecordEnding(LevelOutcome::Kind::Lose, "arrows");
    if (s) s->AnimLose();
    SetPrincessAnimation(State_Anim_Princess::LOSE);
    StickManRemoveAction();

    co_await Wait(kEndScreenDelay);
    if (lose_game) lose_game->SetActive(true);
    MoveCameraToStickman();
}

void SavePeopleMode::StickManRemoveAction() {
    if (dragScreen) dragScreen->SetCanDragSreen(false);
    if (!listDrawers.empty() && listDrawers[0]) listDrawers[0]->HideShootLine();
    if (line) line->SetActive(false);

    if (s) {
        s->OnStickmanFireArrow.Unsubscribe(this, &SavePeopleMode::StickmanFireArrow);
        s->OnStickmanFire.Unsubscribe(this, &SavePeopleMode::StickmanFire);
        s->OnStickmanOneArow.Unsubscribe(this, &SavePeopleMode::StickmanFireOneArow);
    }
    if (findPath_) {
        findPath_->OnStickmanMeet.Unsubscribe(this, &SavePeopleMode::StickmanMeet);
        findPath_->OnStickmanDie.Unsubscribe(this, &SavePeopleMode::StickmanDie);
    }
    if (g) g->OnPrincessDie.Unsubscribe(this, &SavePeopleMode::StickmanPrincessDie);
    if (levelMapSavePeople) levelMapSavePeople->RemoveActionNail(Action(this, &SavePeopleMode::StickmanFindpath));
}

void SavePeopleMode::MoveCameraToStickman() {
    if (finalCam) finalCam->SetActive(false);
    if (!zoomCamera) return;
    zoomCamera->gameObject().SetActive(true);
    if (bgCanvas) bgCanvas->SetWorldCamera(zoomCamera.get());

    if (auto* tween = zoomCamera->GetComponent<TweenPosition>()) {
        tween->SetEnabled(true);
        const Vector3 camera = zoomCamera->transform().position();
        tween->from = {camera.x, camera.y, kEndCameraDepth};
        const Vector3 hero = s ? s->transform().position() : camera;
        tween->to = {hero.x + kEndCameraAhead, hero.y, kEndCameraDepth};
        tween->PlayForward();
        tween->ResetToBeginning();
    }
}

// ---- lava meets water -----------------------------------------------------------------

void SavePeopleMode::LavaChangeToRock(Transform& childLiquid, Transform& childWater) {
    LiquidConversion::LavaChangeToRock(childLiquid, childWater, {*this, sourceLava, ui_popup});
}

// ---- helpers --------------------------------------------------------------------------

void SavePeopleMode::Toast(std::string text) {
    if (ui_popup) StartSequence(ui_popup->Popup(std::move(text)));
}

void SavePeopleMode::SetPrincessAnimation(State_Anim_Princess state) {
    if (g) g->SetAnimation(state);
}

void SavePeopleMode::RecordEnding(LevelOutcome::Kind kind, const char* reason) {
    if (outcome_.ended()) return;  // the first ending reached is the level's
    outcome_.kind = kind;
    outcome_.reason = reason;
    outcome_.time = time_play;
}

}  // namespace velmora
