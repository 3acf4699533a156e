#pragma once
// Runs one level of the monster-hunting mode: lays out the selected level, spawns the hero,
// the monsters (each facing a way drawn at random) and the bombs, fills the liquid pools and
// counts the shots. The hero never walks here. The level is won when every monster is dead
// and lost when the hero dies by lava, by a bomb or by a monster's touch; when the arrows are
// spent it waits 5 s after the last one lands, so that what that arrow set loose can still
// win it. It ends once, moves the mission and achievement counters and, 3 s later, swings
// the camera and shows the result screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Core.hpp"
#include "game/level/Game.hpp"

namespace velmora {

class Enemy;
class LevelMapKillEnemy;
enum class State_Anim_Enemy : int32_t;

class KillEnenmy : public Game {
public:

    std::vector<const Prefab*> kill_enemy_map;  // element n - 1 is level n
    const Prefab* enemy = nullptr;              // a monster
    const Prefab* bomb = nullptr;               // a bomb
    Ref<LevelMapKillEnemy> levelMapKillEnemy;
    std::vector<Ref<Enemy>> list_enemy;  // in marker order
    float time_over_arrow = kOverArrowGrace;
    bool isOverArrowInGame = false;

    void Start() override;
    void Update() override;

    void StickmanFireArrow(bool nail, bool wall) override;
    void StickmanDieBomb();
    void EnemyDeath();
    void EnemyDie();
    void StickmanMeetEnemy();

    PlayerData::MODE_GAME liquidMode() const override { return PlayerData::MODE_GAME::KILL_ENEMY; }

    // Tests and the level tools set each monster's facing instead of leaving it to the draw:
    // bit i set, the i-th monster (in marker order) faces right, clear, left. Nothing: drawn.
    // The draw is still made, so everything else the seed decides stays as it was.
    static void FixFacings(std::optional<std::uint32_t> facesRight);

protected:
    void StickmanDie() override;
    void CompleteLevel() override;

private:
    void SpawnPlayer();
    void SpawnEnemies();
    void SpawnBombs();
    bool AllEnemiesDead() const;
    Sequence ActionEnemyDie();
    Sequence ActionStickmanDie(const char* reason);
    Sequence HitStickman();
    Sequence OverArrowInMap();
    void StickmanRemoveAction();
    // The monsters that touched the hero play `state`.
    void SetMetEnemiesAnimation(State_Anim_Enemy state);
};

}  // namespace velmora
