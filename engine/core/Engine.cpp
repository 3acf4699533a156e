/*
 * Runs the frame loop and the component lifecycle: registration, the first Start, the per-frame
 * hooks and destruction. Registered components sit in one list in registration order; once
 * started, they also join a list for each hook they take part in, and the phases walk those lists.
 * Destruction leaves null gaps in the lists, which are closed between hook passes, so positions
 * hold while a pass runs. Scheduled destruction waits in a queue that is worked off after
 * rendering. Engines nest: a new one becomes the current engine until it is destroyed, so they
 * must go in reverse order of creation.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"

namespace velmora {

Engine* Engine::current_ = nullptr;

namespace {
// Absorbs rounding when times are compared: six frames of 1/60 s may add up to a hair under 0.1 s,
// and the fifth 0.02 s step would otherwise slip to the next frame.
constexpr double kTimeSlack = 1e-6;

// A component with no hook of its own, to tell an override from the empty default.
class PlainComponent final : public Component {};

// Whether the component's class overrides the hook: a phase leaves out the components that
// would only run the empty default, which in a scene full of colliders and effects are
// most of them. GCC can name the function a virtual call would reach without making it;
// with another compiler every component takes part in every phase.
bool Overrides(Component& component, void (Component::*hook)()) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using Target = void (*)(Component*);
    static PlainComponent plain;
    // Both sides resolve through the object's own class, so equal addresses mean the component
    // inherits the empty default.
    return reinterpret_cast<Target>(component.*hook) != reinterpret_cast<Target>(plain.*hook);
#pragma GCC diagnostic pop
#else
    (void)component;
    (void)hook;
    return true;
#endif
}
}  // namespace

// The outer random state must be saved before InitState reseeds the generator both engines share.
Engine::Engine(EngineOptions options) : options_(options) {
    outer_ = current_;
    if (outer_) outerRandom_ = Random::SaveState();
    current_ = this;
    Random::InitState(options_.seed);
    scenes_ = std::make_unique<SceneManager>();
}

// Scenes unload first, while the systems and the manager still exist and this is still the current
// engine, because the OnDisable and OnDestroy hooks run then.
Engine::~Engine() {
    scenes_->UnloadAll();
    sequences_.Clear();
    scenes_.reset();
    systems_.clear();
    current_ = outer_;
    if (outer_) Random::RestoreState(outerRandom_);
}

Engine& Engine::Instance() {
    assert(current_ && "no engine is running");
    return *current_;
}

// The stored index lets Unregister find the slot without a search, and its rising order is what
// JoinHookLists sorts by. The pointer is not owned.
void Engine::Register(Component& component) {
    component.registered_ = true;
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
}

// A started component joins the lists of the hooks its class overrides, in the order the
// components were registered, as the phases have always run them.
void Engine::JoinHookLists(Component& component) {
    // Same order as the PhaseHook values, since h indexes both this table and the lists.
    constexpr void (Component::*kHooks[kPhaseHookCount])() = {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
    if (registryDirty_) CompactRegistry();  // the search below needs lists without gaps
    for (std::size_t h = 0; h < kPhaseHookCount; ++h) {
        if (component.inHookList_[h] || !Overrides(component, kHooks[h])) continue;
        std::vector<Component*>& takers = hookTakers_[h];
        // With takers registered at 2, 5 and 9, a component registered at 7 goes in at position 2,
        // before the 9.
        const auto at = std::lower_bound(takers.begin(), takers.end(), component.registryIndex_,
                                         [](const Component* c, std::size_t index) { return c->registryIndex_ < index; });
        const auto from = static_cast<std::size_t>(at - takers.begin());
        takers.insert(at, &component);
        // Everything from the insertion point on has moved up by one, and Unregister clears slots
        // by this index.
        for (std::size_t i = from; i < takers.size(); ++i) takers[i]->hookIndex_[h] = i;
        component.inHookList_[h] = true;
    }
}

// Slots are nulled, not erased, so a component destroyed inside a hook does not shift the entries
// RunHook is still walking. A second call does nothing.
void Engine::Unregister(Component& component) {
    if (!component.registered_) return;
    component.registered_ = false;
    components_[component.registryIndex_] = nullptr;
    for (std::size_t h = 0; h < kPhaseHookCount; ++h) {
        if (component.inHookList_[h]) hookTakers_[h][component.hookIndex_[h]] = nullptr;
        component.inHookList_[h] = false;
    }
    registryDirty_ = true;
}

// Components added during the pass wait for the next one (they have not started yet).
void Engine::RunHook(PhaseHook hook) {
    const std::vector<Component*>& takers = hookTakers_[hook];
    const std::size_t count = takers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = takers[i];
        // Checked at each turn, because a hook earlier in the same pass may have destroyed,
        // disabled or deactivated this component.
        if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->gameObject_ || !c->gameObject_->activeInHierarchy()) continue;
        switch (hook) {
        case kFixedUpdate:
            c->FixedUpdate();
            break;
        case kUpdate:
            c->Update();
            break;
        case kLateUpdate:
            c->LateUpdate();
            break;
        case kPhaseHookCount:
            break;
        }
    }
}

// Held as a Ref, so a component destroyed before its Start reads as null and is dropped.
void Engine::QueueStart(Component& component) { pendingStart_.emplace_back(&component); }

void Engine::RunPendingStarts() {
    // Components woken during a Start get their own Start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_) continue;
        // An inactive component stays queued and gets its Start in a later pass, once it is
        // active.
        if (!c->isActiveAndEnabled()) continue;
        // Marking and joining come before Start, which may destroy the component; c is not touched
        // afterwards.
        c->started_ = true;
        JoinHookLists(*c);
        c->Start();
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& ref) { return !ref || ref->started_; });
}

void Engine::Step() { Step(options_.fixedFrameTime); }

// Unscaled time and realtime advance even at time scale 0. The scale is read once, so changing it
// during the frame does not alter this frame's delta.
void Engine::Step(double realSeconds) {
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = realSeconds;
    clock_.realtime += realSeconds;
    const float scale = clock_.effectiveTimeScale();
    clock_.deltaTime = realSeconds * scale;
    clock_.time += clock_.deltaTime;

    RunPendingStarts();
    if (scale > 0) {
        clock_.fixedAccumulator += clock_.deltaTime;
        int steps = 0;
        // At scale 1 with 1/60 s frames, the first frame gathers 0.0167 s and runs no step; the
        // second reaches 0.0333 s, runs one and keeps 0.0133 s.
        while (clock_.fixedAccumulator + kTimeSlack >= Clock::fixedDeltaTime && steps < options_.maxPhysicsStepsPerFrame) {
            clock_.fixedAccumulator -= Clock::fixedDeltaTime;
            ++steps;
            FixedStep();
        }
        // At the cap, the backlog is cut to one step at most: a 0.5 s frame runs 8 steps (0.16 s),
        // and the 0.34 s left becomes 0.02 s.
        if (steps == options_.maxPhysicsStepsPerFrame) clock_.fixedAccumulator = std::min(clock_.fixedAccumulator, Clock::fixedDeltaTime);
    }

    for (auto& system : systems_) system->ProcessInput();
    // Components queued by physics or input get their Start before this frame's Update; those
    // queued later wait for the next Step.
    RunPendingStarts();
    RunHook(kUpdate);
    sequences_.ResumeFrameWaits();
    for (auto& system : systems_) system->UpdateTweens();
    RunHook(kLateUpdate);
    for (auto& system : systems_) system->Render();
    sequences_.ResumeEndOfFrameWaits();
    ProcessDestroyQueue();
    scenes_->ProcessPendingLoad();
    // Comes after destruction and the scene switch, so the gaps they leave are closed before the
    // next frame.
    CompactRegistry();
    for (auto& system : systems_) system->EndOfFrame();
}

void Engine::FixedStep() {
    clock_.inFixedStep = true;
    RunPendingStarts();
    RunHook(kFixedUpdate);
    for (auto& system : systems_) system->PhysicsStep(static_cast<float>(Clock::fixedDeltaTime));
    // The fixed clock moves on between the step and AfterPhysicsStep, so contact handlers and
    // resumed waits see the time at the step's end.
    clock_.fixedTime += Clock::fixedDeltaTime;
    ++clock_.fixedStepCount;
    for (auto& system : systems_) system->AfterPhysicsStep();
    sequences_.ResumeFixedStepWaits();
    clock_.inFixedStep = false;
}

// A quit request lets the current frame finish; if one was made earlier, no frame runs.
void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

// Only the outermost call wakes anything, and only its root counts; null wakes the whole active
// scene. Each BeginConstruction needs one matching call.
void Engine::EndConstruction(GameObject* root) {
    assert(constructionDepth_ > 0);
    if (--constructionDepth_ > 0) return;
    if (root) {
        WakeTree(*root);
    } else {
        WakeScene(scenes_->GetActiveScene());
    }
}

void Engine::WakeTree(GameObject& root) {
    // The tree is listed before anything wakes, parents ahead of their children, and held by Ref
    // because waking one object may destroy another.
    std::vector<Ref<GameObject>> tree{Ref<GameObject>(&root)};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (!tree[i]) continue;
        for (Transform* child : tree[i]->transform().children()) tree.emplace_back(&child->gameObject());
    }
    for (const Ref<GameObject>& object : tree) {
        if (!object || !object->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            object->components()[i]->RefreshEnabledState();
        }
    }
}

void Engine::WakeScene(Scene& scene) {
    std::vector<Ref<GameObject>> roots;
    for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
    for (const Ref<GameObject>& root : roots) {
        if (root) WakeTree(*root);
    }
}

// The due time is on the scaled clock, so a delay stands still at time scale 0. A negative delay
// counts as 0, which falls due at the end of the current frame.
void Engine::ScheduleDestroy(GameObject& object, float delay) {
    destroyQueue_.push_back({Ref<GameObject>(&object), {}, clock_.time + std::max(0.0f, delay)});
}

void Engine::ScheduleDestroy(Component& component, float delay) {
    destroyQueue_.push_back({{}, Ref<Component>(&component), clock_.time + std::max(0.0f, delay)});
}

void Engine::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (PendingDestroy& entry : destroyQueue_) {
        if (!entry.object && !entry.component) continue;
        (entry.at <= clock_.time + kTimeSlack ? due : later).push_back(std::move(entry));
    }
    // The queue is replaced before any hook runs, so an OnDestroy that schedules more destruction
    // adds to the new queue, handled next frame.
    destroyQueue_ = std::move(later);
    for (PendingDestroy& entry : due) {
        // Tested again because an earlier entry may have taken this target with it, as when a
        // parent and its child are both due.
        if (entry.object) {
            DestroyNow(*entry.object);
        } else if (entry.component) {
            DestroyComponentNow(*entry.component);
        }
    }
}

void Engine::DestroyNow(GameObject& root) {
    if (root.destroying_) return;
    std::vector<GameObject*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    }
    // The whole tree is marked first, so a hook that calls DestroyNow on any part of it returns at
    // once. Every OnDisable then runs before the first OnDestroy.
    for (GameObject* object : tree) object->destroying_ = true;
    for (GameObject* object : tree) {
        for (auto& c : object->components_) {
            c->StopAllSequences();
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* object : tree) {
        for (auto& c : object->components_) {
            if (c->awoken_) c->OnDestroy();
            c->StopAllSequences();  // OnDestroy may have started one
            c->destroying_ = true;
            Unregister(*c);
        }
    }
    if (Transform* parent = root.transform().parent()) std::erase(parent->children_, &root.transform());
    root.transform().parent_ = nullptr;
    Scene& scene = root.scene();
    // Left until last: the raw pointers in tree are in use up to here, and the registry must have
    // let go of the components.
    scene.RemoveDestroyed();
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.destroying_) return;
    component.StopAllSequences();
    if (component.onEnableCalled_) {
        component.onEnableCalled_ = false;
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
    component.StopAllSequences();
    component.destroying_ = true;
    Unregister(component);
    auto& owned = component.gameObject_->components_;
    // Frees the component, so the reference is dead from here on; Unregister had to come first
    // because the registry holds raw pointers.
    std::erase_if(owned, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// Erasing keeps the order, so the hook lists stay sorted by registryIndex_: with slot 1 of 0 to 3
// empty, 2 and 3 become 1 and 2. Must not run during RunHook, which walks by position.
void Engine::CompactRegistry() {
    if (!registryDirty_) return;
    registryDirty_ = false;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    for (std::size_t h = 0; h < kPhaseHookCount; ++h) {
        std::vector<Component*>& takers = hookTakers_[h];
        std::erase(takers, nullptr);
        for (std::size_t i = 0; i < takers.size(); ++i) takers[i]->hookIndex_[h] = i;
    }
}

// Only queues the object, which stays alive until the queue is processed; null is ignored.
void Destroy(GameObject* object, float delay) {
    if (object) Engine::Instance().ScheduleDestroy(*object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) Engine::Instance().ScheduleDestroy(*component, delay);
}

void DontDestroyOnLoad(GameObject& object) { Engine::Instance().scenes().DontDestroyOnLoad(object); }

}  // namespace velmora
