// The bomb crate on its template: what sets it off, what its blast kills (only what touches
// the crate), that it goes off once and that nothing of it is left once it has played.
#include "game/characters/Bomb.hpp"

#include <gtest/gtest.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Enemy.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/templates/CharacterTemplates.hpp"

namespace velmora {
namespace {

// Ground with its top at y = 0; the crate stands on it at x = 10.
class BombTest : public testing::Test {
protected:
    // The audio system is kept as a reference, so it has to be bound in this list. Members are
    // built in the order they are declared, which means that the engine exists and the physics
    // system is added before it.
    BombTest() : audio(engine.AddSystem<AudioSystem>(AudioOptions{false})) {
        Prefs::OpenInMemory();
        // The play state is static and shared between tests, so it is reset here and once more in
        // the destructor.
        PlayerData::ResetPlayState();
        SoundAndMusic::AddTo(scene().CreateObject("SoundAndMusic"));
        GameObject& ground = scene().CreateObject("ground");
        ground.SetTag("Wall");
        ground.SetLayer(LayerMask::NameToLayer("Map"));
        // Centred at y = -2 and 4 high, the block has its top at 0; it runs from x = -60 to 60.
        ground.transform().SetPosition({0, -2, 0});
        ground.AddComponent<BoxCollider2D>().SetSize({120, 4});
        bombTemplate = MakeBombPrefab();
        enemyTemplate = MakeEnemyPrefab();
        bomb = Instantiate<Bomb>(bombTemplate.get(), {10, 2.05f, 0});
    }
    ~BombTest() override { PlayerData::ResetPlayState(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    Enemy& Monster(float x, bool facingLeft) {
        Enemy* monster = Instantiate<Enemy>(enemyTemplate.get(), {x, 5.05f, 0});
        // The sign of the x scale decides which way the monster faces and walks: positive is left,
        // negative is right.
        monster->transform().SetLocalScale({facingLeft ? Enemy::kScale : -Enemy::kScale, Enemy::kScale, Enemy::kScale});
        return *monster;
    }

    // Calls the handler directly with a collision that carries nothing but the other object. The
    // crate can thus judge by tag and name alone, and no bodies have to meet.
    void Touch(const char* tag, const char* name) {
        GameObject& thing = scene().CreateObject(name);
        thing.SetTag(tag);
        Collision hit;
        hit.gameObject = &thing;
        bomb->OnCollisionEnter(hit);
    }

    int Explosions() {
        int count = 0;
        // Each comparison adds 0 or 1, so other particle systems in the scene are not counted.
        for (ParticleSystem* effect : Scene::FindObjectsOfType<ParticleSystem>()) count += effect->gameObject().name().starts_with("Explosion");
        return count;
    }

    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
    AudioSystem& audio;
    // The fixture keeps the templates alive; Instantiate is handed plain pointers to them.
    std::shared_ptr<const Prefab> bombTemplate, enemyTemplate;
    Bomb* bomb = nullptr;
};

TEST_F(BombTest, AMonsterWalkingIntoItSetsItOffAndDiesButAFarOneLives) {
    EXPECT_TRUE(bomb->gameObject().CompareTag("Bomb"));
    // This one walks right, towards the crate at x = 10. The other starts 50 units from the crate
    // and walks away from it.
    Enemy& walker = Monster(-5, false);
    Enemy& far = Monster(-40, true);
    // A Ref turns false once its object is destroyed, so it can still be asked after the crate is
    // gone, when the Bomb pointer must no longer be used.
    const Ref<GameObject> crate = &bomb->gameObject();
    // The limit of 120 frames, two seconds, turns a crate that never goes off into a failed
    // assertion instead of an endless loop.
    int frames = 0;
    while (!bomb->exploded() && frames++ < 120) engine.Step();
    ASSERT_TRUE(bomb->exploded());
    EXPECT_FALSE(walker.GetAlive()) << "it touched the tag \"Bomb\"";
    EXPECT_TRUE(far.GetAlive());
    EXPECT_EQ(Explosions(), 1);
    EXPECT_TRUE(bomb->blastAnimation->activeSelf());

    // The crate goes 0.6 s, or 36 frames, after the touch. The checks after 34 and 38 frames
    // enclose that moment with two frames to spare on either side.
    engine.RunFrames(34);
    EXPECT_TRUE(crate) << "the crate is still there 0.57 s after the touch";
    engine.RunFrames(4);
    EXPECT_FALSE(crate) << "and gone 0.6 s after it";
    EXPECT_TRUE(far.GetAlive());
}

TEST_F(BombTest, ItGoesOffOnceAndItsEffectIsRemovedOnceItHasPlayed) {
    engine.RunFrames(2);
    // Both the hero and a monster are known by name here, since their tag is Untagged. The second
    // and third touch meet a crate that has already gone off and must change nothing.
    Touch("Untagged", "Player");
    Touch("Untagged", "Enemy(Clone)");
    Touch("Untagged", "Player");
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(audio.CountPlays("boom", PlayKind::OneShot), 1) << "one bang";
    engine.RunFrames(30);
    EXPECT_EQ(Explosions(), 1) << "the effect plays on after the crate has gone";
    engine.RunFrames(150);
    EXPECT_EQ(Explosions(), 0);
}

TEST_F(BombTest, ArrowsLavaAndPinsDoNotSetItOff) {
    engine.RunFrames(2);
    Touch("Arrow", "Arrow");
    Touch("DynamicParticleLava", "DynamicParticleNew");
    Touch("Nail", "gate");
    EXPECT_FALSE(bomb->exploded());
    EXPECT_EQ(Explosions(), 0);
    EXPECT_EQ(audio.CountPlays("boom", PlayKind::OneShot), 0);
    // Waits a full second, longer than the 0.6 s a lit crate lasts, so that a delayed blast would
    // be noticed too.
    engine.RunFrames(60);
    EXPECT_FALSE(bomb->blastAnimation->activeSelf());
}

TEST_F(BombTest, FallsWhenWhatHoldsItGoes) {
    // Placed in free air 20 units up, away from the fixture's crate. Within a second it has to
    // drop more than 3 units.
    Bomb* hanging = Instantiate<Bomb>(bombTemplate.get(), {-30, 20, 0});
    engine.RunFrames(60);
    EXPECT_LT(hanging->transform().position().y, 17);
}

}  // namespace
}  // namespace velmora
