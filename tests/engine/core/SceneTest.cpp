/*
 * Checks when scene changes happen and what lives through them. The fixture registers two scenes,
 * "menu" and "level", whose builders each make one root with a Counter, and starts every test in
 * the menu. A test then asks for a load, steps the engine and looks at the active scene's name, at
 * a Ref to an old component or at what FindObjectOfType returns. Loads wait for the end of a
 * frame, so a Step has to come between the request and its result.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"

using namespace velmora;

namespace {

struct Counter : Component {
    int value = 0;
    bool started = false;
    void Start() override { started = true; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register("menu", 0, [](Scene& scene) { scene.CreateObject("menu root").AddComponent<Counter>(); });
        engine.scenes().Register("level", 1, [](Scene& scene) { scene.CreateObject("level root").AddComponent<Counter>(); });
        // Takes effect at once, unlike LoadScene, so the tests begin with the menu built and no
        // frame run.
        engine.scenes().LoadSceneNow("menu");
    }
    Engine engine;
};

TEST_F(SceneTest, LoadReplacesTheActiveSceneAtTheEndOfTheFrame) {
    // A Ref and not a plain pointer, so that the test can ask after the switch whether the menu's
    // counter is gone without touching a destroyed object.
    Ref<Counter> menuCounter(Scene::FindObjectOfType<Counter>());
    ASSERT_TRUE(menuCounter);
    engine.scenes().LoadScene("level");
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), "menu");
    engine.Step();
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), "level");
    EXPECT_FALSE(menuCounter);
    ASSERT_NE(Scene::FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(Scene::FindObjectOfType<Counter>()->gameObject().name(), "level root");
    // Loads by build index this time; index 0 was registered for "menu".
    engine.scenes().LoadScene(0);
    engine.Step();
    EXPECT_EQ(engine.scenes().GetActiveScene().buildIndex(), 0);
}

TEST_F(SceneTest, AsyncLoadReportsNinetyPercentAndSwitchesOnlyWhenAllowed) {
    auto operation = engine.scenes().LoadSceneAsync("level");
    // Set before the first Step, since one Step is enough to finish the load when activation is
    // allowed, as the end of this test shows.
    operation->allowSceneActivation = false;
    engine.Step();
    // While activation is refused the progress stays at 0.9 and isDone stays false, however many
    // frames pass. Code that waits for 1.0 before allowing activation would wait forever.
    EXPECT_FLOAT_EQ(operation->progress, 0.9f);
    engine.RunFrames(5);
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), "menu");
    EXPECT_FALSE(operation->isDone);
    operation->allowSceneActivation = true;
    engine.Step();
    EXPECT_TRUE(operation->isDone);
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), "level");
}

TEST_F(SceneTest, SurvivorsKeepTheirStateAcrossLoads) {
    GameObject& hub = engine.scenes().GetActiveScene().CreateObject("hub");
    Counter& counter = hub.AddComponent<Counter>();
    GameObject& child = hub.CreateChild("child");
    DontDestroyOnLoad(child);  // moves the whole tree, root first
    counter.value = 42;
    Ref<Counter> ref(&counter);
    engine.scenes().LoadScene("level");
    engine.Step();
    // The second load builds a new menu root with its own Counter, so the test follows the
    // survivor through its Ref and not through FindObjectOfType.
    engine.scenes().LoadScene("menu");
    engine.Step();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, 42);
    EXPECT_EQ(ref->gameObject().transform().childCount(), 1);
}

TEST_F(SceneTest, BuiltObjectsWakeTogetherAndStartBeforeTheirFirstUpdate) {
    engine.scenes().LoadScene("level");
    engine.Step();
    Counter* counter = Scene::FindObjectOfType<Counter>();
    ASSERT_NE(counter, nullptr);
    // The level was built at the end of the frame, after that frame's updates, so Start is still
    // to come in the next one.
    EXPECT_FALSE(counter->started);
    engine.Step();
    EXPECT_TRUE(counter->started);
    // The clock starts at the switch, so one frame later it reads 1/60 s and not 2/60 s.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0 / 60.0, 1e-6);
}

TEST_F(SceneTest, AnUnknownSceneNameLogsAndChangesNothing) {
    engine.scenes().LoadScene("nowhere");
    engine.Step();
    EXPECT_EQ(engine.scenes().GetActiveScene().name(), "menu");
    // The failed load is reported through the log, and the message has to contain the name that
    // was asked for.
    EXPECT_NE(Log::LastLine().find("nowhere"), std::string::npos);
}

}  // namespace
