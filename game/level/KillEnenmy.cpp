/*
 * Plays out one monster level from spawning to its single ending. Start lays out the level and
 * spawns the hero, who must exist before the monsters, liquids and bombs are added. After that,
 * events from the monsters and the hero, or the countdown in Update, start one of the ending
 * sequences. Each ending records its outcome, calls StickmanRemoveAction to drop the subscriptions
 * and stop the countdown, and only then shows the end screen.
 */
#include "game/level/KillEnenmy.hpp"

#include "engine/core/Log.hpp"
#include "game/characters/Enemy.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanFindPath.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/level/LevelMapKillEnemy.hpp"

namespace velmora {

namespace {

constexpr float kHitDelay = 0.8f;  // the monster's blow lands before the hero falls
// A monster faces left on 5 draws of 8 (0 to 4), right on the other 3.
constexpr int kFacingDraws = 8;
constexpr int kLastLeftDraw = 4;

// Static, so a mask set once holds for each level started afterwards, until FixFacings is called
// again. An empty value leaves the facings to the draw.
std::optional<std::uint32_t>& FixedFacings() {
    static std::optional<std::uint32_t> facesRight;
    return facesRight;
}

}  // namespace

// ---- level start and the frame clock --------------------------------------------------

void KillEnenmy::Start() {
    PlayerData::mode = PlayerData::MODE_GAME::KILL_ENEMY;
    levelMapKillEnemy = InstantiateLevel<LevelMapKillEnemy>(kill_enemy_map, PlayerData::level_select_kill_enemy, "kill_enemy");
    // Without a layout nothing is spawned and the counters are not shown.
    if (!levelMapKillEnemy) return;

    SpawnPlayer();
    if (PlayerData::mode3 == 0) PlayerData::mode3 = 1;
    ShowArrowCounters(levelMapKillEnemy->GetNumberArrow());
}

void KillEnenmy::Update() {
    time_play += Time::deltaTime();
    // The countdown falls only while the flag is set. Otherwise time_over_arrow keeps its full
    // grace, and the check below returns on each frame.
    if (isOverArrowInGame) time_over_arrow -= Time::deltaTime();
    if (time_over_arrow > 0) return;

    // Both are reset before the ending starts, so the next frame does not start it again.
    time_over_arrow = kOverArrowGrace;
    isOverArrowInGame = false;
    // Monsters are checked once more when the grace runs out, so a level with none left alive is a
    // win even here.
    StartSequence(AllEnemiesDead() ? ActionEnemyDie() : OverArrowInMap());
}

// ---- spawning -------------------------------------------------------------------------

void KillEnenmy::SpawnPlayer() {
    // If the hero cannot be spawned, no monsters, liquids or bombs are placed either.
    if (!SpawnHero(levelMapKillEnemy->GetPosStick(), levelMapKillEnemy->GetSidePlayer(), "kill_enemy")) return;
    // The hero's path component only tells of his deaths here.
    heroPath()->OnStickmanDieBomb.Subscribe(this, &KillEnenmy::StickmanDieBomb);
    SpawnEnemies();
    InstanceLiquidAndWater(levelMapKillEnemy->GetListLiquid(), levelMapKillEnemy->GetListWater());
    SpawnBombs();
}

void KillEnenmy::FixFacings(std::optional<std::uint32_t> facesRight) { FixedFacings() = facesRight; }

void KillEnenmy::SpawnEnemies() {
    std::uint32_t nextIndex = 0;
    for (const Ref<Transform>& marker : levelMapKillEnemy->GetListEnemy()) {
        // The index advances even when a marker is empty or its monster fails to spawn, so bit i
        // of the fixed facings still means marker i.
        const std::uint32_t index = nextIndex++;
        GameObject* object = marker ? Instantiate(enemy, marker->position(), Vector3{}) : nullptr;
        Enemy* monster = object ? object->GetComponent<Enemy>() : nullptr;
        if (!monster) {
            Log::Error("kill_enemy level ", PlayerData::level_select_kill_enemy, ": the monster template is missing or has no Enemy");
            continue;
        }
        bool facesLeft = Random::Range(0, kFacingDraws) <= kLastLeftDraw;
        // The mask has 32 bits, and shifting by 32 or more is undefined, so later monsters keep
        // their draw. A mask of 5 (binary 101) turns monsters 0 and 2 right and monster 1 left.
        if (const auto& fixed = FixedFacings(); fixed && index < 32) facesLeft = ((*fixed >> index) & 1u) == 0;
        // A negative x scale mirrors the monster to face right.
        object->transform().SetLocalScale({facesLeft ? Enemy::kScale : -Enemy::kScale, Enemy::kScale, Enemy::kScale});
        // Four events, three handlers: bomb and lava both ask whether the level is won, a touch
        // loses it, and OnEnemyDie only moves the counters. Whatever is subscribed here must also
        // be unsubscribed in StickmanRemoveAction.
        monster->OnCollisionEnemyToBomb.Subscribe(this, &KillEnenmy::EnemyDie);
        monster->OnCollisionEnemyToLava.Subscribe(this, &KillEnenmy::EnemyDie);
        monster->OnCollisionEnemyToPeople.Subscribe(this, &KillEnenmy::StickmanMeetEnemy);
        monster->OnEnemyDie.Subscribe(this, &KillEnenmy::EnemyDeath);
        list_enemy.emplace_back(monster);
    }
}

// Bombs are placed wherever their markers stand, x = 0 and y = 0 included.
void KillEnenmy::SpawnBombs() {
    for (const Ref<Transform>& marker : levelMapKillEnemy->GetListBomb()) {
        if (marker) Instantiate(bomb, marker->position(), Vector3{});
    }
}

// ---- landings and the out-of-arrows grace ---------------------------------------------

void KillEnenmy::StickmanFireArrow(bool nail, bool wall) {
    // The grace starts at the landing of an arrow that leaves none, not at its shot.
    if (total_arrow_in_map == 0) {
        isOverArrowInGame = true;  // a countdown already running goes on
        StopAiming();
    }
    Game::StickmanFireArrow(nail, wall);
}

bool KillEnenmy::AllEnemiesDead() const {
    // A monster that is gone counts as dead, and an empty list gives true.
    for (const Ref<Enemy>& monster : list_enemy) {
        if (monster && monster->GetAlive()) return false;
    }
    return true;
}

// ---- the monsters ---------------------------------------------------------------------

void KillEnenmy::EnemyDeath() {
    // Moves two counters, one for the mission and one over the player's life. The toast compares
    // with ==, so with a target of 10 it shows on the tenth kill but not on the eleventh.
    PlayerData::kill_2_enemy = PlayerData::kill_2_enemy + 1;
    PlayerData::number_kill_enemy_in_life += 1;
    if (const int target = PlayerData::kill_enemy_in_life; PlayerData::number_kill_enemy_in_life == target) {
        Toast("Kill " + std::to_string(target) + " monsters");
    }
}

void KillEnenmy::EnemyDie() {
    // Runs for each monster that meets a bomb or lava, but wins only once none is left alive.
    if (AllEnemiesDead()) StartSequence(ActionEnemyDie());
}

void KillEnenmy::StickmanMeetEnemy() { StartSequence(HitStickman()); }

// ---- the endings ----------------------------------------------------------------------

Sequence KillEnenmy::ActionEnemyDie() {
    RecordEnding(LevelOutcome::Kind::Win, "kill");
    // From now on lava or a bomb reaching the hero does nothing.
    if (StickmanFindPath* path = heroPath()) path->SetCollision(false);
    if (s) {
        s->StickmanDie(false);
        s->AnimWin();
    }
    StickmanRemoveAction();

    SetWinFlags();
    CountWinForAchievement();
    CompleteLevel();

    co_await ShowEndScreen(win_game);
}

// Adds this mode's own mission count to what the base class does on a win.
void KillEnenmy::CompleteLevel() {
    Game::CompleteLevel();
    PlayerData::complete_3_level_kill_enemy = PlayerData::complete_3_level_kill_enemy + 1;
}

// The lava death; a bomb reaches StickmanDieBomb instead, and both go on to ActionStickmanDie with
// their own reason.
void KillEnenmy::StickmanDie() {
    Game::StickmanDie();
    StartSequence(ActionStickmanDie("lava"));
    ToastLavaDeath();
}

void KillEnenmy::StickmanDieBomb() { StartSequence(ActionStickmanDie("bomb")); }

// A lava death and a bomb death look the same.
Sequence KillEnenmy::ActionStickmanDie(const char* reason) {
    RecordEnding(LevelOutcome::Kind::Lose, reason);
    if (s) {
        // The death animation runs as its own sequence, so this ending goes on without waiting for
        // it.
        StartSequence(s->AnimDieBecauseCollisionToLava());
        s->StickmanDie(false);
    }
    StickmanRemoveAction();

    co_await ShowEndScreen(lose_game);
}

Sequence KillEnenmy::HitStickman() {
    RecordEnding(LevelOutcome::Kind::Lose, "monster");
    // Comes before the wait below: during those 0.8 s a second touch, a bomb or the last monster's
    // death must not start another ending.
    StickmanRemoveAction();
    SetMetEnemiesAnimation(State_Anim_Enemy::HIT);

    co_await Wait(kHitDelay);
    // The hero is checked again here, after the wait, as he may be gone by then.
    if (s) StartSequence(s->AnimDieBecauseCollisionToEnenmy());
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayNhanVatChet();
    SetMetEnemiesAnimation(State_Anim_Enemy::IDLE);

    co_await ShowEndScreen(lose_game);
}

Sequence KillEnenmy::OverArrowInMap() {
    RecordEnding(LevelOutcome::Kind::Lose, "arrows");
    if (s) s->AnimLose();
    StickmanRemoveAction();

    co_await ShowEndScreen(lose_game);
}

// Every ending runs this first, so the level ends once: a win during the countdown is not
// ended again when the 5 s are over, and monsters dying afterwards are no longer counted.
void KillEnenmy::StickmanRemoveAction() {
    StopListeningToHero();
    for (const Ref<Enemy>& monster : list_enemy) {
        if (!monster) continue;
        monster->OnCollisionEnemyToBomb.Unsubscribe(this, &KillEnenmy::EnemyDie);
        monster->OnCollisionEnemyToLava.Unsubscribe(this, &KillEnenmy::EnemyDie);
        monster->OnCollisionEnemyToPeople.Unsubscribe(this, &KillEnenmy::StickmanMeetEnemy);
        monster->OnEnemyDie.Unsubscribe(this, &KillEnenmy::EnemyDeath);
    }
    if (StickmanFindPath* path = heroPath()) path->OnStickmanDieBomb.Unsubscribe(this, &KillEnenmy::StickmanDieBomb);
    // Stops a running countdown; left set, Update would start a second ending when it ran out.
    isOverArrowInGame = false;
    time_over_arrow = kOverArrowGrace;
}

// Monsters that did not touch the hero keep their current animation.
void KillEnenmy::SetMetEnemiesAnimation(State_Anim_Enemy state) {
    for (const Ref<Enemy>& monster : list_enemy) {
        if (monster && monster->GetMeetStickman()) monster->SetAnimationEnemy(state);
    }
}

}  // namespace velmora
