// Named pause holders: time stands still while any of them holds the game paused.
#include <gtest/gtest.h>

#include "engine/core/Core.hpp"
#include "engine/core/PauseWhileActive.hpp"

using namespace velmora;

namespace {

// Sums scaled and unscaled frame time side by side. The two agree while time runs and drift apart
// by exactly the length of a pause.
struct Counter : Component {
    int fixedSteps = 0;
    float scaled = 0, real = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        scaled += Time::deltaTime();
        real += Time::unscaledDeltaTime();
    }
};

class PauseTest : public ::testing::Test {
protected:
    PauseTest() : counter(engine.scenes().GetActiveScene().CreateObject("counter").AddComponent<Counter>()) {}
    // Turns seconds into frames of 1/60 s, so Seconds(2) runs 120 frames. The cast cuts off any
    // part of a frame.
    void Seconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60)); }

    // Must be declared before counter: members are initialised in declaration order, and counter
    // is bound to a component inside this engine's scene.
    Engine engine;
    Counter& counter;
};

TEST_F(PauseTest, TimeStandsStillWhileAnyHolderHoldsAndRunsOnWhenTheLastLetsGo) {
    Seconds(1);
    const double before = Time::timeAsDouble();
    const int stepsBefore = counter.fixedSteps;

    Time::HoldPause("ad");
    Time::HoldPause("store sheet");
    // Holding again under the same name does not stack, so the single release below is enough to
    // end this holder's pause.
    Time::HoldPause("ad");  // one hold per name
    EXPECT_TRUE(Time::isPaused());
    Seconds(2);
    Time::ReleasePause("ad");
    EXPECT_TRUE(Time::isPaused()) << "the store sheet still holds it";
    EXPECT_FALSE(Time::IsPausedBy("ad"));
    EXPECT_TRUE(Time::IsPausedBy("store sheet"));
    Seconds(1);
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), before) << "scaled time stood still";
    EXPECT_EQ(counter.fixedSteps, stepsBefore) << "and so did physics";
    // Only the first of the four seconds so far ran unpaused, while the real sum has 1 + 2 + 1 =
    // 4.
    EXPECT_NEAR(counter.scaled, 1, 1e-3f);
    EXPECT_NEAR(counter.real, 4, 1e-3f) << "real time runs on";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "a pause leaves the time scale as it was";

    Time::ReleasePause("nobody");  // holds nothing: nothing changes
    Time::ReleasePause("store sheet");
    EXPECT_FALSE(Time::isPaused());
    Seconds(1);
    EXPECT_NEAR(counter.scaled, 2, 1e-3f);
    // One second holds about 50 physics steps of 0.02 s; asking for more than 45 leaves room for
    // rounding at the edges.
    EXPECT_GT(counter.fixedSteps, stepsBefore + 45);
}

TEST_F(PauseTest, ScaledWaitsHoldAndRealTimeWaitsRunOnWhilePaused) {
    bool scaledDone = false, realDone = false;
    struct Waiter : Component {};
    auto& waiter = engine.scenes().GetActiveScene().CreateObject("waiter").AddComponent<Waiter>();
    waiter.StartSequence([](bool& done) -> Sequence { co_await Wait(0.5f); done = true; }(scaledDone));
    waiter.StartSequence([](bool& done) -> Sequence { co_await WaitRealtime(0.5f); done = true; }(realDone));
    Time::HoldPause("modal card");
    // Twice the length of both waits, so the scaled one is held back by the pause and not by a
    // lack of frames.
    Seconds(1);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::ReleasePause("modal card");
    Seconds(1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(PauseTest, AModalCardPausesFromShowingUntilItHidesOrGoes) {
    GameObject& card = engine.scenes().GetActiveScene().CreateObject("card");
    // Hidden first, because adding a component to an active object runs its Awake and OnEnable at
    // once, before the holder name on the next line could be set.
    card.SetActive(false);
    card.AddComponent<PauseWhileActive>().holder = "consent card";
    EXPECT_FALSE(Time::isPaused()) << "built hidden";
    card.SetActive(true);
    EXPECT_TRUE(Time::IsPausedBy("consent card"));
    card.SetActive(false);
    EXPECT_FALSE(Time::isPaused());
    card.SetActive(true);
    // Destroyed while still showing, so the hold has to be let go by the destruction at the end of
    // the next frame and not by a SetActive call.
    Destroy(&card);
    engine.Step();
    EXPECT_FALSE(Time::isPaused()) << "a card that goes lets go";
}

}  // namespace
