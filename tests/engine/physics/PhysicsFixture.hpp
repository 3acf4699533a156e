#pragma once
// A running engine with a physics system, and helpers to put bodies and colliders in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/physics/Physics.hpp"

namespace velmora::testing {

// Writes down every contact its object hears, and whether one came during a step.
struct ContactLog : Component {
    std::vector<std::string> collisions;  // names of the other objects, in order
    std::vector<Collision> hits;
    std::vector<std::string> triggers;
    bool heardDuringStep = false;

    void OnCollisionEnter(const Collision& hit) override {
        collisions.push_back(hit.gameObject->name());
        hits.push_back(hit);
        if (PhysicsSystem::Current()->isStepping()) heardDuringStep = true;
    }
    void OnTriggerEnter(const Collider2D& other) override {
        triggers.push_back(other.gameObject().name());
        if (PhysicsSystem::Current()->isStepping()) heardDuringStep = true;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    GameObject& Make(const std::string& name, Vector2 position, int layer = 0) {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject(name);
        object.transform().SetPosition(Vector3(position));
        object.SetLayer(layer);
        return object;
    }
    // A fixed box (a collider with no body of its own).
    BoxCollider2D& Wall(const std::string& name, Vector2 position, Vector2 size, int layer = 0) {
        auto& box = Make(name, position, layer).AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    Rigidbody2D& DynamicBox(const std::string& name, Vector2 position, Vector2 size = {1, 1}, int layer = 0) {
        GameObject& object = Make(name, position, layer);
        object.AddComponent<BoxCollider2D>().SetSize(size);
        return object.AddComponent<Rigidbody2D>();
    }
    Rigidbody2D& Ball(const std::string& name, Vector2 position, float radius = 0.5f, int layer = 0) {
        GameObject& object = Make(name, position, layer);
        object.AddComponent<CircleCollider2D>().SetRadius(radius);
        return object.AddComponent<Rigidbody2D>();
    }
    void Simulate(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static Vector2 Position(const Component& c) { return c.transform().position().xy(); }

    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
};

}  // namespace velmora::testing
