#pragma once
// A world for the shooting tests: physics, tweens and UI events, a main camera over the
// play area, a small weapon template and a hero that reports what its arrows did.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UIEventSystem.hpp"
#include "game/characters/Stickman.hpp"
#include "game/templates/ShootingTemplates.hpp"
#include "game/shooting/Arrow.hpp"
#include "game/shooting/Bow.hpp"
#include "game/shooting/GuideLineDrawer.hpp"

namespace velmora::testing {

// Where an arrow landed, as the hero heard it.
struct Landing {
    bool nail, wall;
    bool operator==(const Landing&) const = default;
};

class ShootingWorld : public ::testing::Test {
protected:
    ShootingWorld() {
        Input::Clear();
        engine.AddSystem<PhysicsSystem>();
        engine.AddSystem<UIEventSystem>();
        engine.AddSystem<TweenSystem>();
        GameObject& cameraObject = scene().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        arrowPrefab = MakeArrowPrefab("TestArrow");
        drawerPrefab = MakeGuideLineDrawerPrefab();
    }
    ~ShootingWorld() override { Input::Clear(); }

    Scene& scene() { return engine.scenes().GetActiveScene(); }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-3f));
        for (int i = 0; i < frames; ++i) engine.Step();
    }

    // A hero with no body or rig, so that a weapon can be held and landings heard.
    Stickman& MakeListener(Vector3 at = {}) {
        GameObject& object = scene().CreateObject("Stickman");
        object.transform().SetPosition(at);
        auto& hero = object.AddComponent<Stickman>();
        hero.OnStickmanFireArrow.Subscribe([this](bool nail, bool wall) { landings.push_back({nail, wall}); });
        return hero;
    }

    // A weapon whose shoot points fan out by `spread` degrees around its local -y, which
    // points along +x in the world when the weapon is turned by +90 degrees.
    std::shared_ptr<const Prefab> MakeTestBowPrefab(int shootPoints, int numArrow, float spread = 10) {
        const Prefab* arrow = arrowPrefab.get();
        return std::make_shared<Prefab>("TestBow", [=](GameObject& root) {
            auto& bow = root.AddComponent<Bow>();
            bow.numArrow = numArrow;
            bow.bowMaxVelocity = 40;
            bow.arrow = arrow;
            root.AddComponent<BoxCollider2D>().SetSize({1, 4});
            const float first = -spread * static_cast<float>(shootPoints - 1) * 0.5f;
            for (int i = 0; i < shootPoints; ++i) {
                GameObject& point = root.CreateChild("Shoot" + std::to_string(i));
                point.transform().SetLocalEulerAngles({0, 0, first + spread * static_cast<float>(i)});
                bow.shootPositions.emplace_back(&point.transform());
                GameObject& fake = root.CreateChild("FakeArrow" + std::to_string(i));
                fake.AddComponent<BoxCollider2D>();
                fake.AddComponent<Rigidbody2D>().SetKinematic(true);
                bow.fakeArrow.emplace_back(&fake.transform());
            }
            GameObject& start = root.CreateChild("StringStart");
            start.transform().SetLocalPosition({-2, 0.5f, 0});
            GameObject& mid = root.CreateChild("StringMid");
            mid.transform().SetLocalPosition({0, 0.5f, 0});
            GameObject& end = root.CreateChild("StringEnd");
            end.transform().SetLocalPosition({2, 0.5f, 0});
            bow.stringStartPos = &start.transform();
            bow.stringMidPos = &mid.transform();
            bow.stringEndPos = &end.transform();
            GameObject& string = root.CreateChild("String");
            auto& line = string.AddComponent<LineRenderer>();
            line.SetPositionCount(3);
            line.SetColors(Color::White(), Color::White());
            line.useWorldSpace = false;
            bow.bowString = &line;
            GameObject& sparkle = root.CreateChild("Sparkle");
            sparkle.AddComponent<ParticleSystem>().sortingOrder = 3;
        });
    }

    // A weapon in `holder`'s care with one guide-line drawer per arrow, turned so that its
    // middle shoot point aims along +x.
    Bow& MakeHeldBow(Stickman& holder, int shootPoints, int numArrow, Vector3 at = {}) {
        bowPrefab = MakeTestBowPrefab(shootPoints, numArrow);
        GameObject* object = Instantiate(bowPrefab.get(), at, {0, 0, 90});
        Bow& bow = *object->GetComponent<Bow>();
        for (int i = 0; i < numArrow; ++i) {
            GameObject* drawer = Instantiate(drawerPrefab.get(), &holder.transform());
            bow.drawer.emplace_back(drawer->GetComponent<GuideLineDrawer>());
        }
        bow.SetWeapon(holder);
        return bow;
    }

    // A solid box with a tag, standing still.
    GameObject& MakeBlock(const std::string& tag, Vector2 centre, Vector2 size) {
        GameObject& object = scene().CreateObject(tag);
        object.SetTag(tag);
        object.transform().SetPosition({centre.x, centre.y, 0});
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object;
    }

    std::vector<Arrow*> Arrows() { return Scene::FindObjectsOfType<Arrow>(); }

    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<const Prefab> arrowPrefab, drawerPrefab, bowPrefab;
    std::vector<Landing> landings;
};

inline int ActiveDots(const GuideLineDrawer& drawer) {
    int shown = 0;
    for (const auto& dot : drawer.dots) shown += dot && dot->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

}  // namespace velmora::testing
