/*
 * Checks when a sequence, a coroutine owned by a component, starts, resumes and stops. Phases
 * remembers which hook ran last and stamps marks with the frame number, so a test can tell both
 * the frame and the point within it at which a body went on. The parameterised test runs the kinds
 * of wait through one body; the others cover time scale zero, sequences waiting on sequences, and
 * the ways to stop one. Bodies are lambdas without captures that get their pointers as parameters,
 * because a coroutine frame keeps its parameters but not the lambda object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"

using namespace velmora;

namespace {

// Records the frame number and phase in which each step of a sequence runs.
struct Phases : Component {
    std::vector<std::string> log;
    // The last hook that ran on this component, or "outside" until the first one does. A resumed
    // body reads it to learn where in the frame it is.
    std::string phase = "outside";
    void FixedUpdate() override { phase = "fixed"; }
    void Update() override { phase = "update"; }
    void LateUpdate() override { phase = "late"; }
    void Mark(const std::string& what) {
        // Gives entries such as "a@0": the step's name, then the frame number.
        log.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
};

class SequenceTest : public ::testing::Test {
protected:
    Phases& MakeOwner() {
        GameObject& object = engine.scenes().GetActiveScene().CreateObject("owner");
        return object.AddComponent<Phases>();
    }
    Engine engine;
};

TEST_F(SequenceTest, BodyRunsAtOnceUpToItsFirstWait) {
    Phases& owner = MakeOwner();
    auto body = [](Phases* p) -> Sequence {
        p->Mark("a");
        co_await NextFrame();
        p->Mark("b");
    };
    owner.StartSequence(body(&owner));
    // The first mark is there before any Step, so the part up to the first wait runs inside
    // StartSequence itself.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a@0"}));
    engine.Step();
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a@0", "b@1"}));
}

struct WaitCase {
    const char* name;
    // A factory and not a finished awaiter: it is called inside the test, between frames 1 and 2,
    // and yields a fresh awaiter that can be moved into the body.
    std::function<SequenceAwaiter()> wait;
    unsigned long long frame;    // frame in which the sequence resumes
    const char* phase;           // what ran last before it resumed
};

class WaitKinds : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitKinds, ResumeInTheRightFrameAndPhase) {
    const WaitCase& c = GetParam();
    Phases& owner = MakeOwner();
    engine.Step();  // frame 1: owner started
    std::string resumedPhase;
    unsigned long long resumedFrame = 0;
    // The awaiter is taken by value, so it lives in the coroutine frame until it is moved into
    // co_await.
    auto body = [](SequenceAwaiter wait, Phases* p, std::string* phase, unsigned long long* frame) -> Sequence {
        co_await std::move(wait);
        *phase = p->phase;
        *frame = Time::frameCount();
    };
    // Frame 1 left "late" here. Resetting it shows up a body that resumes before any hook of its
    // frame has run, as it would record "outside".
    owner.phase = "outside";
    owner.StartSequence(body(c.wait(), &owner, &resumedPhase, &resumedFrame));
    // Zero stands for "not resumed yet", which works because the sequence starts after frame 1.
    // The limit of ten frames keeps a wait that never ends from hanging the test.
    for (int i = 0; i < 10 && resumedFrame == 0; ++i) engine.Step();
    EXPECT_EQ(resumedFrame, c.frame) << c.name;
    EXPECT_EQ(resumedPhase, c.phase) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, WaitKinds,
    ::testing::Values(
        // Started between frames 1 and 2 (time 1/60).
        WaitCase{"wait 0 is the next frame", [] { return Wait(0); }, 2, "update"},
        WaitCase{"next frame", [] { return NextFrame(); }, 2, "update"},
        // 0.05 s after 1/60 s is reached at frame 4 (4/60 = 0.0667 >= 0.0667).
        WaitCase{"scaled seconds", [] { return Wait(0.05f); }, 4, "update"},
        WaitCase{"real seconds", [] { return WaitRealtime(0.05f); }, 4, "update"},
        // Frame 2 reaches 2/60 s > 0.02 s: the first physics step.
        WaitCase{"next physics step", [] { return NextFixedStep(); }, 2, "fixed"},
        WaitCase{"end of frame", [] { return EndOfFrame(); }, 2, "late"},
        WaitCase{"until", [] { return WaitUntil([] { return Time::frameCount() >= 3; }); }, 3, "update"}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names in GoogleTest may hold only letters, digits and underscores, so "next frame"
        // becomes "next_frame". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    Phases& owner = MakeOwner();
    int scaled = 0, real = 0, fixedSteps = 0;
    auto waitScaled = [](int* n) -> Sequence { co_await Wait(0.1f); ++*n; };
    auto waitReal = [](int* n) -> Sequence { co_await WaitRealtime(0.1f); ++*n; };
    auto waitFixed = [](int* n) -> Sequence { co_await NextFixedStep(); ++*n; };
    Time::SetTimeScale(0);
    owner.StartSequence(waitScaled(&scaled));
    owner.StartSequence(waitReal(&real));
    owner.StartSequence(waitFixed(&fixedSteps));
    // 30 frames are 0.5 s of real time but no scaled time at all, so the 0.1 s real wait ends
    // while the scaled one and the physics step stay pending.
    engine.RunFrames(30);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(fixedSteps, 0);
    Time::SetTimeScale(1);
    // Ten frames add about 0.167 s of scaled time, enough for the 0.1 s wait and for several
    // physics steps.
    engine.RunFrames(10);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(fixedSteps, 1);
}

TEST_F(SequenceTest, WaitingOnAnotherSequenceAndOnANestedOne) {
    Phases& owner = MakeOwner();
    auto child = [](Phases* p) -> Sequence {
        co_await Wait(0.1f);
        p->Mark("child done");
    };
    // Waits in two ways: first on a Sequence handed over by value, which was never given to
    // StartSequence, then on the handle of one that was started separately on the same owner.
    auto parent = [](Phases* p, Sequence c) -> Sequence {
        co_await std::move(c);
        p->Mark("parent after nested");
        SequenceHandle other = p->StartSequence([](Phases* q) -> Sequence {
            co_await NextFrame();
            q->Mark("other done");
        }(p));
        co_await other;
        p->Mark("parent after handle");
    };
    owner.StartSequence(parent(&owner, child(&owner)));
    // 20 frames are 0.333 s, which covers the child's 0.1 s and the one-frame wait of the other
    // sequence.
    engine.RunFrames(20);
    ASSERT_EQ(owner.log.size(), 4u);
    // Only the text before the "@" is compared, 10 or 19 characters, so the test fixes the order
    // of the steps and not their frames.
    EXPECT_EQ(owner.log[0].substr(0, 10), "child done");
    EXPECT_EQ(owner.log[1].substr(0, 19), "parent after nested");
    EXPECT_EQ(owner.log[2].substr(0, 10), "other done");
    EXPECT_EQ(owner.log[3].substr(0, 19), "parent after handle");
}

TEST_F(SequenceTest, StoppingByHandleAllAtOnceAndByDestroyingTheOwner) {
    Phases& owner = MakeOwner();
    int resumed = 0;
    auto body = [](int* n) -> Sequence {
        co_await Wait(0.05f);
        ++*n;
    };
    SequenceHandle one = owner.StartSequence(body(&resumed));
    owner.StartSequence(body(&resumed));
    EXPECT_TRUE(one.running());
    // Stops one of two sequences with the same body; StopAllSequences below has to deal with the
    // other.
    one.Stop();
    EXPECT_FALSE(one.running());
    owner.StopAllSequences();
    engine.RunFrames(10);
    EXPECT_EQ(resumed, 0);

    owner.StartSequence(body(&resumed));
    // The owner is destroyed during the frames that follow, so its reference must not be used
    // after them.
    Destroy(&owner.gameObject());
    engine.RunFrames(10);
    EXPECT_EQ(resumed, 0);
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndDeactivateItsObject) {
    Phases& owner = MakeOwner();
    int after = 0;
    auto body = [](Phases* p, int* n) -> Sequence {
        co_await NextFrame();
        // Stops the sequence from inside its own body. The coroutine frame has to survive this
        // call, because the next line still reads n from it.
        p->gameObject().SetActive(false);
        ++*n;  // the body goes on to its next wait, then stops
        co_await NextFrame();
        ++*n;
    };
    owner.StartSequence(body(&owner, &after));
    engine.RunFrames(5);
    // The increment before the second wait counts, the one after it is never reached.
    EXPECT_EQ(after, 1);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectRunsNothing) {
    Phases& owner = MakeOwner();
    owner.gameObject().SetActive(false);
    int ran = 0;
    auto body = [](int* n) -> Sequence {
        ++*n;
        co_return;
    };
    // The body has no wait, so it would have raised the counter inside StartSequence if it had run
    // at all. The caller still gets a handle, one that is not running.
    EXPECT_FALSE(owner.StartSequence(body(&ran)).running());
    EXPECT_EQ(ran, 0);
}

}  // namespace
