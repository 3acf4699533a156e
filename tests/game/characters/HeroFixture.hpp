/*
 * Gives hero tests a ready scene, heroes to put in it and a weapon that writes down what it is
 * asked. A test derives from HeroWorld, takes a hero from MakeHero and can arm it through
 * GiveRecordingBow. The double appends its requests to one list, so a test can check their order,
 * values and times afterwards. Time moves in fixed physics steps, which lets tests count steps.
 * The profile and play state are shared by the whole process, so they are reset before and after
 * each test.
 */
#pragma once
// A world for the hero's tests: physics and tweens, a main camera, a fresh profile, the
// shipped catalogue's templates, and a weapon double that records what the hero asks of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/characters/FollowTransform.hpp"
#include "game/characters/Stickman.hpp"
#include "game/characters/StickmanAnim.hpp"
#include "game/core/PlayerData.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/shooting/Bow.hpp"

namespace velmora::testing {

// Stands in for the weapon: remembers each request with the scaled time it came at.
class RecordingBow : public Bow {
public:
    // A request that has no multiplier or reduction leaves those fields at zero, so a zero can
    // also mean that none was given.
    struct Call {
        std::string what;
        float multiplier = 0;
        Vector3 reduce;
        double time = 0;
        bool fromCapturedPoints = false;
    };
    std::vector<Call> calls;

    // The holder has to be set here because this override does not call the base version.
    void SetWeapon(Stickman& newHolder) override {
        holder = &newHolder;
        Record("SetWeapon");
    }
    // Call has no field for the position, so only the latest one is kept.
    void LineDrag(Vector3 position) override {
        lastDrag = position;
        Record("LineDrag");
    }
    void ShowFakeArrowAgain() override { Record("ShowFakeArrowAgain"); }
    void ShowShootLine(float multiplier) override { Record("ShowShootLine", multiplier); }
    // Makes no arrows: the answer is numArrow as it stands, whatever the multiplier. The colour is
    // dropped.
    int Shoot(float multiplier, Color, Vector3 reduce) override {
        Record("Shoot", multiplier, reduce);
        return numArrow;
    }
    // Recorded under the same name as the other overload, so Count and Shots see both;
    // fromCapturedPoints tells them apart. The two lists are overwritten by each such shot.
    int Shoot(float multiplier, Color, Vector3 reduce, const std::vector<Vector3>& spos,
              const std::vector<Vector3>& dir) override {
        Record("Shoot", multiplier, reduce, true);
        capturedPositions = spos;
        capturedDirections = dir;
        return numArrow;
    }
    void FixString() override { Record("FixString"); }

    int Count(std::string_view what) const {
        int n = 0;
        for (const Call& call : calls) n += call.what == what;
        return n;
    }
    // Returns copies, so a result stays valid when later requests make the list grow.
    std::vector<Call> Shots() const {
        std::vector<Call> shots;
        for (const Call& call : calls) {
            if (call.what == "Shoot") shots.push_back(call);
        }
        return shots;
    }

    Vector3 lastDrag;
    std::vector<Vector3> capturedPositions, capturedDirections;

private:
    void Record(std::string what, float multiplier = 0, Vector3 reduce = {}, bool captured = false) {
        // The values follow the order in which Call declares its fields, so a change there must be
        // repeated here.
        calls.push_back({std::move(what), multiplier, reduce, Time::timeAsDouble(), captured});
    }
};

class HeroWorld : public ::testing::Test {
protected:
    HeroWorld() {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
        engine.AddSystem<PhysicsSystem>();
        engine.AddSystem<TweenSystem>();
        GameObject& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        templates = HeroTemplates::Shared();
    }
    // This body runs before the members are destroyed, so the engine and its scene still exist
    // during the reset.
    ~HeroWorld() override {
        Prefs::OpenInMemory();
        PlayerData::ResetPlayState();
    }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    // One physics step (and one frame around it).
    void StepPhysics() { engine.Step(Clock::fixedDeltaTime); }
    // Rounds up to whole steps: with a step of 0.02, 0.2 s takes ten and 0.05 s takes three. The
    // small margin keeps rounding errors summed in t from adding an extra step.
    void RunSeconds(double seconds) {
        for (double t = 0; t < seconds - 1e-6; t += Clock::fixedDeltaTime) StepPhysics();
    }

    // A hero of the shipped catalogue, standing still in the air.
    Stickman& MakeHero(int outfit = 0, Vector3 at = {}) {
        Stickman* hero = Instantiate<Stickman>(templates->Hero(outfit), at);
        EXPECT_NE(hero, nullptr);
        // This world has no ground, so with gravity the hero would fall away while a test runs its
        // steps.
        hero->rigidbody2DStick->SetGravityScale(0);
        return *hero;
    }

    // A weapon double of `type` held by `hero`, with two shoot points along its local -y.
    RecordingBow& GiveRecordingBow(Stickman& hero, WEAPON_TYPE type = WEAPON_TYPE::BOW, int repeatArrow = 1) {
        GameObject& object = hero.gameObject().CreateChild("RecordingBow");
        object.AddComponent<FollowTransform>();
        auto& bow = object.AddComponent<RecordingBow>();
        bow.WeaponType = type;
        bow.repeatArrow = repeatArrow;
        bow.numArrow = 2;
        for (int i = 0; i < 2; ++i) {
            GameObject& point = object.CreateChild("ShootPoint" + std::to_string(i));
            // The points lie at y = -1 and y = -2.
            point.transform().SetLocalPosition({0, -1.0f - static_cast<float>(i), 0});
            bow.shootPositions.emplace_back(&point.transform());
        }
        // Comes last, so the hero is handed a weapon whose type, counts and shoot points are
        // already filled in.
        hero.EquipPlayer(bow);
        return bow;
    }

    Engine engine;
    Camera* camera = nullptr;
    const HeroTemplates* templates = nullptr;
};

}  // namespace velmora::testing
