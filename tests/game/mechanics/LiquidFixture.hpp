/*
 * Sets up a fresh liquid scene for each test, with means to fill it, run it forward and read it
 * back. The LiquidTest constructor resets the shared play state and registers the templates before
 * it creates the generator and controller, and the destructor resets the play state again so
 * nothing leaks into the next test. A pool is a bare transform with particles as children; Spawn
 * and PackedPool fill it without the generator, and ParticlesOf is the base for the counting
 * helpers.
 */
#pragma once
// A running engine with physics, the registered particle template, a liquid generator and a
// mode controller that counts the conversions it is asked for; helpers to build pools,
// walls and pins, and to spawn particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/level/LiquidReceiver.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/LiquidConversion.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/LiquidTemplates.hpp"
#include "game/ui/UIPopupComplete.hpp"

namespace velmora::testing {

using STATES = DynamicParticle::STATES;

// Stands in for SavePeopleMode, GetGold or KillEnenmy: converts through the shared code.
class TestLiquidController : public Component, public LiquidReceiver {
public:
    // Decides which PlayerData mode this controller answers for; a conversion reaches it only when
    // the two match.
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    // This and the popup stay empty unless a test fills them in, so the shared conversion code
    // also runs with both unset.
    Ref<AudioSource> sourceLava;
    Ref<UIPopupComplete> popup;
    int conversions = 0;

    void LavaChangeToRock(Transform& childLiquid, Transform& childWater) override {
        // Counted before the shared code runs, so the number is of requests, whatever the
        // conversion then does.
        ++conversions;
        LiquidConversion::LavaChangeToRock(childLiquid, childWater, {*this, sourceLava, popup});
    }
    PlayerData::MODE_GAME liquidMode() const override { return mode; }
};

class LiquidTest : public ::testing::Test {
protected:
    LiquidTest() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        RegisterLiquidTemplates();
        GameObject& level = scene().CreateObject("Level");
        generator = &level.AddComponent<ParticleGenerator>();
        controller = &level.AddComponent<TestLiquidController>();
        // Matches the controller's default mode, so contacts reach it unless a test changes one of
        // the two.
        PlayerData::mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    }
    ~LiquidTest() override { PlayerData::ResetPlayState(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    Transform& Pool(const std::string& name, Vector2 at) {
        GameObject& object = scene().CreateObject(name);
        object.transform().SetPosition(Vector3(at));
        return object.transform();
    }
    GameObject& Wall(const std::string& name, Vector2 centre, Vector2 size) {
        GameObject& object = scene().CreateObject(name);
        object.transform().SetPosition(Vector3(centre));
        // Only a collider is added and no Rigidbody2D, so walls and pins stay where they are put.
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }
    // An open-topped box of inner width `width` whose floor's top is at `floor`.
    void Basin(Vector2 floorCentre, float width, float height) {
        // Basin({0, -10}, 14, 12) centres the floor at y = -10.5, so its top is at -10, and makes
        // it 16 wide to run under both walls. The walls are centred at x = -7.5 and 7.5, which
        // leaves exactly 14 between them, and reach from y = -10 to 2.
        Wall("floor", floorCentre + Vector2{0, -0.5f}, {width + 2, 1});
        Wall("wall", floorCentre + Vector2{-width / 2 - 0.5f, height / 2}, {1, height});
        Wall("wall", floorCentre + Vector2{width / 2 + 0.5f, height / 2}, {1, height});
    }

    // One particle from the template, as the generator spawns it, without the random parts.
    DynamicParticle& Spawn(STATES state, Vector2 at, Transform* pool = nullptr) {
        GameObject* object = Instantiate(Resources::Load(ParticleGenerator::kParticleTemplate));
        EXPECT_NE(object, nullptr);
        object->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
        // The position is a world position and is set before parenting, so this counts on
        // SetParent keeping the particle in place.
        object->transform().SetPosition(Vector3(at));
        if (pool) object->transform().SetParent(pool);
        auto* particle = object->GetComponent<DynamicParticle>();
        // With NONE the particle keeps the state the template gave it.
        if (state != STATES::NONE) particle->SetState(state);
        return *particle;
    }
    // A pool of `rows` x `columns` particles packed from `at` upwards, under a container.
    Transform& PackedPool(const std::string& name, STATES state, Vector2 at, int columns, int rows) {
        Transform& pool = Pool(name, at);
        // A step of 2.05 radii leaves a small gap, so neighbours do not start out overlapping and
        // push each other apart.
        const float step = 2.05f * 0.1f * kLiquidParticleScale;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Columns are centred on the given x and rows grow upwards from the given y. Five
                // columns sit at -2, -1, 0, 1 and 2 steps; two columns sit at -0.5 and 0.5.
                Spawn(state, at + Vector2{(static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * step,
                                          static_cast<float>(r) * step},
                      &pool);
            }
        }
        return pool;
    }

    static std::vector<DynamicParticle*> ParticlesOf(const Transform& pool) {
        std::vector<DynamicParticle*> found;
        for (const Transform* child : pool.children()) {
            // Children without a DynamicParticle are passed over, and so are destroyed ones that
            // are still in the child list.
            if (auto* p = child->gameObject().GetComponent<DynamicParticle>(); p && !p->isDestroyed()) found.push_back(p);
        }
        return found;
    }
    static int CountIn(const Transform& pool, STATES state) {
        int n = 0;
        for (const DynamicParticle* p : ParticlesOf(pool)) n += p->currentState == state;
        return n;
    }
    static bool AnyBursting(const Transform& pool) {
        for (const DynamicParticle* p : ParticlesOf(pool)) {
            if (p->particleWaterToLava && p->particleWaterToLava->isPlaying()) return true;
        }
        return false;
    }

    // Turns seconds into frames at 60 a second. The added 0.5 rounds to the nearest frame, so a
    // product just under a whole number does not lose one: 2.5 s gives 150.
    void Simulate(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // These members are initialised before the constructor body uses them. The engine must stay
    // above physics, which is added to it.
    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
    // Both are owned by the Level object in the scene and are set in the constructor.
    ParticleGenerator* generator = nullptr;
    TestLiquidController* controller = nullptr;
};

}  // namespace velmora::testing
