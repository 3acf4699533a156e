/*
 * Everything here is driven by callbacks: Start builds the map and SpawnPlayer subscribes to the
 * princess's death and to the map's pins, after which the handlers turn events into sequences. A
 * struck pin leads through StickmanFindpath to SetTargetAI, which sends the hero walking. The four
 * ending sequences share one order: record the outcome, set the poses, detach the listeners
 * through StickManRemoveAction, then await the end screen. The hero, the princess and the map are
 * tested for null in the handlers, since a failed spawn leaves them unset.
 */
#include "game/level/SavePeopleMode.hpp"

#include "engine/core/Log.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/characters/StickmanPrincess.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/shooting/DragScreen.hpp"

namespace velmora {

namespace {

constexpr float kSetOffDelay = 1;
constexpr float kPrincessScale = 3;

}  // namespace

// ---- level start and the frame clock --------------------------------------------------

void SavePeopleMode::Start() {
    // Set before the level is built; liquidMode() returns the same value, so
    // LiquidReceiver::FindForMode can match this controller to the mode being played.
    PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;

    levelMapSavePeople = InstantiateLevel<LevelMapSavePeople>(save_people_map, PlayerData::level_select_save_people, "save_people");
    if (!levelMapSavePeople) return;

    SpawnPlayer();
    if (PlayerData::mode1 == 0) PlayerData::mode1 = 1;
    ShowArrowCounters(levelMapSavePeople->GetNumberArrow());
}

void SavePeopleMode::Update() { time_play += Time::deltaTime(); }

// ---- spawning -------------------------------------------------------------------------

void SavePeopleMode::SpawnPlayer() {
    // Without a hero nothing further is set up: no princess, no pin listener and no liquid.
    if (!SpawnHero(levelMapSavePeople->GetPosStick(), levelMapSavePeople->GetSidePlayer(), "save_people")) return;

    Transform* princessMark = levelMapSavePeople->GetPosStickPeople();
    if (GameObject* princess = Instantiate(people, princessMark ? princessMark->position() : Vector3{}, Vector3{})) {
        // A negative x scale mirrors the princess, so any side but Right gives (-3, 3, 3).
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

    // Reached even when the princess is missing, so pins and pools still work in that case.
    levelMapSavePeople->ActionNail(Action(this, &SavePeopleMode::StickmanFindpath));
    InstanceLiquidAndWater(levelMapSavePeople->GetListLiquid(), levelMapSavePeople->GetListWater());
}

// ---- landings and the walk ------------------------------------------------------------

void SavePeopleMode::StickmanFireArrow(bool nail, bool wall) {
    if (!levelMapSavePeople) return;
    // Tested before the base class handles the landing. With no arrows left the level is lost only
    // if the pins do not yet allow the walk.
    if (!levelMapSavePeople->isReadyFindPath() && total_arrow_in_map == 0) StartSequence(OverArrowInMap());
    Game::StickmanFireArrow(nail, wall);
}

void SavePeopleMode::StickmanFindpath() {
    if (levelMapSavePeople && levelMapSavePeople->isReadyFindPath()) StartSequence(SetTargetAI());
}

Sequence SavePeopleMode::SetTargetAI() {
    co_await Wait(kSetOffDelay);
    // The level may have ended during the wait (the princess burnt, the hero too).
    if (!s || !g || levelOutcome().ended()) co_return;
    // Only the sign of x matters: a princess to the left flips the hero, while x of 0 keeps him
    // unflipped.
    const Vector3 toPrincess = (g->transform().position() - s->transform().position()).normalized();
    s->transform().SetLocalScale(toPrincess.x < 0 ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
    StopAiming();
    s->SetTargetPathDestination(&g->transform(), true);
    s->AnimGo();
}

// ---- the four endings -----------------------------------------------------------------

void SavePeopleMode::StickmanMeet() { StartSequence(ActionStickmanMeet()); }

Sequence SavePeopleMode::ActionStickmanMeet() {
    RecordEnding(LevelOutcome::Kind::Win, "meet");
    SpareTheWinner();
    if (s) s->AnimWin();
    SetPrincessAnimation(State_Anim_Princess::WIN);
    StickManRemoveAction();

    CountWinForAchievement();
    PlayerData::number_save_princess_in_life += 1;
    // Equality makes the toast appear once as the counter climbs: with a target of 10, the 10th
    // rescue shows it and the 11th does not.
    if (const int target = PlayerData::save_princess_in_life; PlayerData::number_save_princess_in_life == target) {
        Toast("Save princess " + std::to_string(target) + " times");
    }
    SetWinFlags();
    CompleteLevel();

    co_await ShowEndScreen(win_game);
}

// Adds this mode's own completion counter to the base class's work; ActionStickmanMeet calls it on
// a win.
void SavePeopleMode::CompleteLevel() {
    Game::CompleteLevel();
    PlayerData::complete_3_level_save_people = PlayerData::complete_3_level_save_people + 1;
}

void SavePeopleMode::StickmanDie() {
    Game::StickmanDie();
    StartSequence(ActionStickmanDie());
    ToastLavaDeath();
}

Sequence SavePeopleMode::ActionStickmanDie() {
    RecordEnding(LevelOutcome::Kind::Lose, "lava");
    if (dragScreen) dragScreen->SetCanDragSreen(false);
    if (s) {
        // Started, not awaited, so IsAlive turns false without waiting for the death animation to
        // finish.
        StartSequence(s->AnimDieBecauseCollisionToLava());
        s->IsAlive = false;
    }
    SetPrincessAnimation(State_Anim_Princess::LOSE);
    StickManRemoveAction();

    co_await ShowEndScreen(lose_game);
}

void SavePeopleMode::StickmanPrincessDie() { StartSequence(ActionStickmanPrincessDie()); }

Sequence SavePeopleMode::ActionStickmanPrincessDie() {
    RecordEnding(LevelOutcome::Kind::Lose, "princess");
    if (s) {
        // Undoes the target given in SetTargetAI, so the hero does not keep walking towards a dead
        // princess.
        s->SetTargetPathDestination(nullptr, false);
        s->AnimLose();
    }
    SetPrincessAnimation(State_Anim_Princess::DIE);
    StickManRemoveAction();

    co_await ShowEndScreen(lose_game);
}

Sequence SavePeopleMode::OverArrowInMap() {
    RecordEnding(LevelOutcome::Kind::Lose, "arrows");
    if (s) s->AnimLose();
    SetPrincessAnimation(State_Anim_Princess::LOSE);
    StickManRemoveAction();

    co_await ShowEndScreen(lose_game);
}

// Runs before the end screen is awaited, so a later princess death or pin strike does not reach
// this controller during that wait. The object and method pairs must match those registered in
// SpawnPlayer.
void SavePeopleMode::StickManRemoveAction() {
    StopListeningToHero();
    if (g) g->OnPrincessDie.Unsubscribe(this, &SavePeopleMode::StickmanPrincessDie);
    if (levelMapSavePeople) levelMapSavePeople->RemoveActionNail(Action(this, &SavePeopleMode::StickmanFindpath));
}

// ---- helpers --------------------------------------------------------------------------

void SavePeopleMode::SetPrincessAnimation(State_Anim_Princess state) {
    if (g) g->SetAnimation(state);
}

}  // namespace velmora
