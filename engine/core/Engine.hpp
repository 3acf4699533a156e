#pragma once
// The engine: owns the clocks, the scenes, the sequence scheduler and the platform
// systems, and runs the frame loop. Each frame:
//   physics steps at a fixed 0.02 s from accumulated scaled time (none at time scale 0),
//   each one FixedUpdate, the step, contact dispatch and the physics-step waits;
//   input and UI events; Update; timed and next-frame sequence resumes; tweens;
//   LateUpdate; render; end-of-frame waits; destruction; scene switch.
// Headless runs use a fixed frame time (1/60 s), so the same inputs give the same run.
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Sequence.hpp"

namespace velmora {

struct EngineOptions {
    bool headless = true;
    double fixedFrameTime = 1.0 / 60.0;  // frame time of headless runs
    int maxPhysicsStepsPerFrame = 8;     // a slow frame does not snowball
    unsigned long long seed = 0;
};

// A platform service plugged into the frame loop (physics, input, tweens, rendering...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void AfterPhysicsStep() {}  // contact dispatch
    virtual void ProcessInput() {}
    virtual void UpdateTweens() {}
    virtual void Render() {}
    virtual void OnSceneUnloaded() {}
    virtual void EndOfFrame() {}  // after everything else of the frame
};

class Engine {
public:
    // An engine made while another runs (a level check, a headless proof from inside the game)
    // stands in for it until it goes: the outer one's scenes, clock and random draws are left as
    // they were, and it is the current engine again afterwards.
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static Engine* Current() { return current_; }

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    SequenceScheduler& sequences() { return sequences_; }
    SceneManager& scenes() { return *scenes_; }

    template <typename S, typename... Args> S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename S> S* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* found = dynamic_cast<S*>(s.get())) return found;
        }
        return nullptr;
    }

    // One frame with the headless frame time, or with the given real seconds.
    void Step();
    void Step(double realSeconds);
    void RunFrames(int frames);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Object construction: while a scene builder or a template builds a tree, components
    // are not woken; the whole tree wakes once complete.
    bool constructing() const { return constructionDepth_ > 0; }
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction(GameObject* root);
    void WakeTree(GameObject& root);

    void Register(Component& component);
    void QueueStart(Component& component);
    void ScheduleDestroy(GameObject& object, float delay);
    void ScheduleDestroy(Component& component, float delay);
    // Destroys now, with OnDisable and OnDestroy; used by destruction and scene unloads.
    void DestroyNow(GameObject& object);

private:
    friend class SceneManager;

    void RunPendingStarts();
    void FixedStep();
    void WakeScene(Scene& scene);
    // The per-frame hooks, each with the list of the components whose class overrides it.
    enum PhaseHook : std::size_t { kFixedUpdate, kUpdate, kLateUpdate, kPhaseHookCount };
    void RunHook(PhaseHook hook);
    void JoinHookLists(Component& component);
    void ProcessDestroyQueue();
    void DestroyComponentNow(Component& component);
    void Unregister(Component& component);
    void CompactRegistry();

    static Engine* current_;
    Engine* outer_ = nullptr;
    std::string outerRandom_;  // the outer engine's random state, put back at the end
    EngineOptions options_;
    Clock clock_;
    SequenceScheduler sequences_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<Component*> components_;
    std::array<std::vector<Component*>, kPhaseHookCount> hookTakers_;
    bool registryDirty_ = false;

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<Component>> pendingStart_;
    int constructionDepth_ = 0;
    bool quitRequested_ = false;
    int targetFrameRate_ = 60;
};

// Destroys at the end of the frame in which `delay` scaled seconds have passed.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject& object);

}  // namespace velmora
