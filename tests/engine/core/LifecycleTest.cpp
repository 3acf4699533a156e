/*
 * Checks when the engine calls component hooks and what survives activation, destruction, prefab
 * instantiation and a second engine nested in the first. Most tests build objects in the active
 * scene, run whole frames with Step or RunFrames, and then look at what the components noted.
 * Recorder appends to one shared journal, so a comparison covers both which hooks ran and their
 * order; clearing it between stages confines a comparison to its own stage. Other components count
 * calls or set a flag instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"

using namespace velmora;

namespace {

// Shared by every Recorder, so with several in a scene their entries interleave in call order. It
// outlives the fixture, which is why SetUp has to empty it.
std::vector<std::string> journal;

struct Recorder : Component {
    std::string id = "r";
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    // GoogleTest builds a new fixture for each test, so frame time starts from zero; the frame
    // counts worked out below depend on that.
    Engine engine;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("a");
    object.AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    engine.Step();  // 1/60 s: no physics step yet
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    engine.Step();  // accumulated 2/60 s > 0.02 s: one physics step before Update
    EXPECT_EQ(journal, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsSequencesReactivationDoesNotAwakeAgain) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("a");
    auto& recorder = object.AddComponent<Recorder>();
    int resumed = 0;
    // The counter comes in as a parameter, not a capture: a coroutine keeps its parameters in its
    // own frame, while captures stay in the lambda object.
    auto seq = [](int* counter) -> Sequence {
        co_await Wait(0.05f);
        ++*counter;
    };
    recorder.StartSequence(seq(&resumed));
    journal.clear();
    object.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
    // Ten frames are about 0.17 s, well past the 0.05 s wait, so a sequence that was still running
    // would have raised the counter by now.
    engine.RunFrames(10);
    EXPECT_EQ(resumed, 0);
    journal.clear();
    object.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsOnAnInactiveObjectWakeWhenActivated) {
    GameObject& parent = engine.scenes().GetActiveScene().CreateObject("parent");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent alone and its component is added without Awake.
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>();
    engine.Step();
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("a");
    GameObject& child = object.CreateChild("child");
    auto& recorder = child.AddComponent<Recorder>();
    Ref<GameObject> objectRef(&object);
    Ref<Recorder> recorderRef(&recorder);
    Ref<Transform> transformRef(&child.transform());
    // This frame uses up Start and leaves 1/60 s accumulated, so the next frame reaches 2/60 s and
    // includes a FixedUpdate, as the final list expects.
    engine.Step();
    journal.clear();
    // Destroying the root is enough: the child, its component and its transform go with it. The
    // child still gets a full frame of updates first, then OnDisable before OnDestroy.
    Destroy(&object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("a");
    Ref<GameObject> ref(&object);
    Destroy(&object, 0.5f);
    // 29 frames come to about 0.483 s, just short of the 0.5 s delay, so the object must still be
    // there.
    engine.RunFrames(29);
    EXPECT_TRUE(ref);
    engine.Step();  // 30 frames = 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, TemplatesAreReadableBeforeInstantiationAndWakeWhenInstantiated) {
    struct Tagged : Component {
        int ID = 0;
        bool awoken = false;
        void Awake() override { awoken = true; }
    };
    // The callback fills in the template's root. Its components can be read from the prefab at
    // once, but Awake waits for an instance.
    Prefab prefab("Hero", [](GameObject& root) {
        root.AddComponent<Tagged>().ID = 7;
        root.CreateChild("Hand").AddComponent<Tagged>().ID = 8;
    });
    ASSERT_NE(prefab.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(prefab.GetComponent<Tagged>()->ID, 7);
    EXPECT_FALSE(prefab.GetComponent<Tagged>()->awoken);

    GameObject* first = Instantiate(&prefab, Vector3{1, 2, 0});
    GameObject* second = Instantiate(&prefab, Vector3{3, 4, 0});
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform().position(), (Vector3{1, 2, 0}));
    // The search includes the root itself and lists it first, so parts[0] is the root with ID 7
    // and parts[1] is the hand with ID 8.
    auto parts = first->GetComponentsInChildren<Tagged>();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts[0]->awoken && parts[1]->awoken);
    EXPECT_EQ(parts[1]->ID, 8);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(LifecycleTest, ResourcesFindTemplatesByPath) {
    Resources::Register("LiquidPhysics/Drop", std::make_shared<Prefab>("Drop", nullptr));
    EXPECT_NE(Resources::Load("LiquidPhysics/Drop"), nullptr);
    EXPECT_EQ(Resources::Load("LiquidPhysics/Nothing"), nullptr);
    // Registration goes through static calls and not through the fixture's engine, so the entry is
    // removed here to keep it from later tests.
    Resources::Clear();
}

}  // namespace

namespace {

struct Middle : Component {};  // overrides nothing itself
struct Grandchild : Middle {
    int updates = 0;
    void Update() override { ++updates; }
};
struct LateOnly : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
// Calls the inherited hook explicitly before counting. Middle has no Update of its own, so the
// call lands in Component's version, and it must not stop the later calls.
struct CallsInheritedUpdate : Middle {
    int updates = 0;
    void Update() override {
        Middle::Update();
        ++updates;
    }
};

TEST_F(LifecycleTest, HooksReachOverridesThroughIntermediateClasses) {
    GameObject& object = engine.scenes().GetActiveScene().CreateObject("a");
    auto& grandchild = object.AddComponent<Grandchild>();
    auto& late = object.AddComponent<LateOnly>();
    auto& inherited = object.AddComponent<CallsInheritedUpdate>();
    engine.RunFrames(3);
    EXPECT_EQ(grandchild.updates, 3);
    EXPECT_EQ(late.lates, 3);
    EXPECT_EQ(inherited.updates, 3);
    // The two frames run while inactive must add nothing: the count stays at 3, then reaches 4
    // after one active frame.
    object.SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(grandchild.updates, 3);
    object.SetActive(true);
    engine.Step();
    EXPECT_EQ(grandchild.updates, 4);
}

}  // namespace

namespace velmora {
namespace {

// A level check run from inside the game makes an engine of its own while the game's runs: the
// game's engine, its objects and its random draws are as they were once the inner one is gone.
struct Mark : Component {};

TEST(NestedEngineTest, AnInnerEngineLeavesTheOuterOneAsItWas) {
    Engine outer(EngineOptions{.seed = 7});
    Mark& kept = outer.scenes().GetActiveScene().CreateObject("kept").AddComponent<Mark>();
    Random::value();
    const float second = Random::value();
    // Rewinds the generator and draws once, so the next outer draw should equal `second`. This
    // also relies on InitState(7) giving the same sequence as an engine made with seed 7.
    Random::InitState(7);
    Random::value();
    {
        // The block bounds the inner engine's life: its destructor must hand Instance() and the
        // random state back to the outer engine before the checks that follow.
        Engine inner(EngineOptions{.seed = 99});
        EXPECT_EQ(&Engine::Instance(), &inner);
        inner.scenes().GetActiveScene().CreateObject("inner").AddComponent<Mark>();
        inner.RunFrames(10);
        Random::value();
        EXPECT_EQ(Scene::FindObjectsOfType<Mark>().size(), 1u) << "the inner engine sees its own objects only";
    }
    EXPECT_EQ(&Engine::Instance(), &outer);
    EXPECT_EQ(Random::value(), second) << "the outer draws go on where they were";
    EXPECT_EQ(Scene::FindObjectsOfType<Mark>(), std::vector<Mark*>{&kept});
}

}  // namespace
}  // namespace velmora
