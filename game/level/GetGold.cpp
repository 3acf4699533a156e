#include "game/level/GetGold.hpp"

#include "engine/core/Log.hpp"
#include "game/characters/Gold.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/PlayerData.hpp"
#include "game/level/LevelMapGetGold.hpp"

namespace velmora {

namespace {

// The hero opens the lid before he cheers.
constexpr float kOpenBeforeWin = 0.8f;

}  // namespace

// ---- level start and the frame clock --------------------------------------------------

void GetGold::Start() {
    PlayerData::mode = PlayerData::MODE_GAME::GET_GOLD;

    levelMapGetGold = InstantiateLevel<LevelMapGetGold>(get_gold_map, PlayerData::level_select_get_gold, "get_gold");
    if (!levelMapGetGold) return;

    SpawnPlayer();
    if (PlayerData::mode2 == 0) PlayerData::mode2 = 1;
    ShowArrowCounters(levelMapGetGold->GetNumberArrow());
}

void GetGold::Update() {
    time_play += Time::deltaTime();
    if (!isWaitGold) return;
    // The wait counts only once the blocking pins are struck: a chest that must fall first
    // never sends the hero off before the shot that drops it.
    if (!isStartFindGold) return;
    time -= Time::deltaTime();
    if (time > 0) return;
    GoToTheChest();
    isWaitGold = false;
}

// ---- spawning -------------------------------------------------------------------------

void GetGold::SpawnPlayer() {
    if (!SpawnHero(levelMapGetGold->GetPosStick(), levelMapGetGold->GetSidePlayer(), "get_gold")) return;

    // The pools start before the chest exists.
    InstanceLiquidAndWater(levelMapGetGold->GetListLiquid(), levelMapGetGold->GetListWater());

    Transform* chestMark = levelMapGetGold->GetPosGold();
    goldInstance = Instantiate(gold, chestMark ? chestMark->position() : Vector3{}, Vector3{});
    g = goldInstance ? goldInstance->GetComponent<Gold>() : nullptr;
    if (g) {
        g->OnCollisionToLava.Subscribe(this, &GetGold::GoldCollisionToLava);
    } else {
        Log::Error("get_gold: the chest template is missing or has no Gold");
    }

    levelMapGetGold->ActionNail(Action(this, &GetGold::StickmanFindpath));
    isWaitGold = levelMapGetGold->GetFlagWaitFall();
    time = levelMapGetGold->GetTimeWait();
}

// ---- landings and the walk ------------------------------------------------------------

void GetGold::StickmanFireArrow(bool nail, bool wall) {
    if (!levelMapGetGold) return;
    if (total_arrow_in_map == 0) {
        if (!levelMapGetGold->isReadyFindPath()) {
            StartSequence(OverArrowInMap());
        } else if (levelMapGetGold->nailFinal.empty() && !isOverArrowGrace) {
            // No pin blocks the way, so the way is "open" from the start, yet the hero never
            // walks: only a falling chest reaches him. Once the arrows are spent, what the last
            // one set falling has its time to land on him; then the level is lost.
            isOverArrowGrace = true;
            StartSequence(OverArrowAfterGrace());
        }
    }
    Game::StickmanFireArrow(nail, wall);
}

Sequence GetGold::OverArrowAfterGrace() {
    co_await Wait(kOverArrowGrace);
    if (!levelOutcome().ended()) co_await OverArrowInMap();
}

void GetGold::StickmanFindpath() {
    if (!levelMapGetGold || !levelMapGetGold->isReadyFindPath()) return;
    isStartFindGold = true;
    if (isWaitGold) return;  // the frame clock sends him when the wait is over
    GoToTheChest();
}

void GetGold::GoToTheChest() {
    if (!s || !goldInstance) return;
    const Vector3 toChest = (goldInstance->transform().position() - s->transform().position()).normalized();
    s->transform().SetLocalScale(toChest.x < 0 ? Vector3{-1, 1, 1} : Vector3{1, 1, 1});
    s->AnimGo();
    s->SetTargetPathDestination(&goldInstance->transform(), true);
    if (StickmanFindPath* path = heroPath()) path->SetStart(true);
    StopAiming();
}

// ---- the four endings -----------------------------------------------------------------

void GetGold::StickmanMeet() { StartSequence(StickmanGetGold()); }

Sequence GetGold::StickmanGetGold() {
    RecordEnding(LevelOutcome::Kind::Win, "chest");
    StickmanRemoveAction();
    SpareTheWinner();
    if (s) s->AnimGetGold();

    PlayerData::number_open_gold_in_life += 1;
    if (const int target = PlayerData::open_gold_in_life; PlayerData::number_open_gold_in_life == target) {
        Toast("Open " + std::to_string(target) + " chests");
    }
    CountWinForAchievement();
    SetWinFlags();
    CompleteLevel();

    co_await Wait(kOpenBeforeWin);
    if (s) s->AnimWin();
    co_await ShowEndScreen(win_game);
}

void GetGold::CompleteLevel() {
    Game::CompleteLevel();
    PlayerData::complete_3_level_get_gold = PlayerData::complete_3_level_get_gold + 1;
}

void GetGold::StickmanDie() {
    Game::StickmanDie();
    StickmanRemoveAction();
    StartSequence(ActionStickmanDie());
    ToastLavaDeath();
}

Sequence GetGold::ActionStickmanDie() {
    RecordEnding(LevelOutcome::Kind::Lose, "lava");
    if (s) {
        StartSequence(s->AnimDieBecauseCollisionToLava());
        s->StickmanDie(false);
    }
    co_await ShowEndScreen(lose_game);
}

void GetGold::GoldCollisionToLava() { StartSequence(ActionGoldCollisionToLava()); }

Sequence GetGold::ActionGoldCollisionToLava() {
    RecordEnding(LevelOutcome::Kind::Lose, "chest_burnt");
    if (s) {
        s->AnimLose();
        s->SetTargetPathDestination(nullptr, false);
    }
    StickmanRemoveAction();
    co_await ShowEndScreen(lose_game);
}

Sequence GetGold::OverArrowInMap() {
    RecordEnding(LevelOutcome::Kind::Lose, "arrows");
    if (s) s->AnimLose();
    StickmanRemoveAction();
    co_await ShowEndScreen(lose_game);
}

void GetGold::StickmanRemoveAction() {
    StopListeningToHero();
    if (g) g->OnCollisionToLava.Unsubscribe(this, &GetGold::GoldCollisionToLava);
    if (levelMapGetGold) levelMapGetGold->RemoveActionNail(Action(this, &GetGold::StickmanFindpath));
    // The level is over: a fall wait still counting must not send the hero to the chest.
    isWaitGold = false;
    isStartFindGold = false;
}

}  // namespace velmora
