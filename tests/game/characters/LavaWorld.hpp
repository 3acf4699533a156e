#pragma once
// A small world for a character that lava can reach: physics, the effects' audio (counted),
// a fresh profile, the liquid templates with a generator, the game's sound player and a
// ground whose top is at y = -5.
#include <gtest/gtest.h>

#include "engine/audio/Audio.hpp"
#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/core/PlayerData.hpp"
#include "game/core/SoundAndMusic.hpp"
#include "game/mechanics/DynamicParticle.hpp"
#include "game/mechanics/ParticleGenerator.hpp"
#include "game/templates/LiquidTemplates.hpp"

namespace velmora {

class LavaWorld : public ::testing::Test {
protected:
    LavaWorld() : audio(engine.AddSystem<AudioSystem>(AudioOptions{false})) {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        RegisterLiquidTemplates();
        scene().CreateObject("Level").AddComponent<ParticleGenerator>();
        SoundAndMusic::AddTo(scene().CreateObject("SoundAndMusic"));
        GameObject& ground = scene().CreateObject("ground");
        ground.transform().SetPosition({0, -5.5f, 0});
        ground.AddComponent<BoxCollider2D>().SetSize({40, 1});
    }
    ~LavaWorld() override { PlayerData::ResetPlayState(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // `count` lava particles in rows of `perRow`, 1.25 apart, the first at `from`, falling.
    void DropLava(int count, Vector2 from, int perRow) {
        for (int i = 0; i < count; ++i) {
            GameObject* object = Instantiate(Resources::Load(ParticleGenerator::kParticleTemplate));
            object->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Dynamic);
            object->transform().SetPosition(
                {from.x + 1.25f * static_cast<float>(i % perRow), from.y + 1.3f * static_cast<float>(i / perRow), 0});
            object->GetComponent<DynamicParticle>()->SetState(DynamicParticle::STATES::LAVA);
        }
    }

    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
    AudioSystem& audio;
};

}  // namespace velmora
