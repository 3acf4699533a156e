#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the lifecycle hooks
// in this order: Awake (when created, if its object is active), OnEnable, Start (before
// the first Update or FixedUpdate), FixedUpdate (each physics step), OnCollisionEnter /
// OnTriggerEnter (after the step), Update, LateUpdate, OnDisable, OnDestroy.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Sequence.hpp"

namespace velmora {

class GameObject;
class Transform;
struct Collision;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Runs the body at once up to its first wait; the sequence then belongs to this
    // component and stops when it is destroyed or its object is deactivated.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(const Collider2D&) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class SequenceScheduler;

    // Called by the object when its active-in-hierarchy state or this enabled flag changes.
    void RefreshEnabledState();
    void ForgetFinishedSequences();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // between an OnEnable and its OnDisable
    bool destroying_ = false;
    bool registered_ = false;
    std::size_t registryIndex_ = 0;
    // Its places in the engine's lists of FixedUpdate, Update and LateUpdate takers.
    std::array<std::size_t, 3> hookIndex_{};
    std::array<bool, 3> inHookList_{};
    std::vector<std::shared_ptr<SequenceState>> sequences_;
};

}  // namespace velmora
