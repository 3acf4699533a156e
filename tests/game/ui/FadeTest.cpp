/*
 * Checks that a scene load started through LoadSceneAsync changes scenes only while the screen is
 * covered, and that a Fade can be started from any degree of cover. The tests move the engine on
 * by whole frames, 60 to the second, and read cutoutRange, where 1 is fully covered and 0 is
 * clear. For the load itself a recorder component samples the scene and the cover each frame, and
 * the test goes through the samples afterwards.
 */
#include "game/ui/Fade.hpp"

#include <vector>

#include "ResultScreensFixture.hpp"
#include "game/ui/FadeImage.hpp"
#include "game/ui/LoadSceneAsync.hpp"

namespace velmora {
namespace {
using testing_ui::ResultScreensFixture;

// Notes, each frame just before it is drawn, which scene is on and how far the fade covers it.
class FrameRecorder : public Component {
public:
    struct Frame {
        std::string scene;
        // Holds -1 when no Fade is registered, which can't be mistaken for a real cover from 0 to
        // 1.
        float cover;
    };
    std::vector<Frame> frames;
    void LateUpdate() override {
        const Fade* fade = Fade::instance;
        frames.push_back({Engine::Instance().scenes().GetActiveScene().name(), fade ? fade->cutoutRange : -1});
    }
};

class FadeTest : public ResultScreensFixture {
protected:
    FrameRecorder& Record() {
        GameObject& object = CreateObject("Recorder");
        // The recorder has to outlive the level scene, or the samples would stop at the switch and
        // hold no frame of the menu.
        DontDestroyOnLoad(object);
        return object.AddComponent<FrameRecorder>();
    }
    Fade& SceneFade() { return *Scene::FindObjectOfType<Fade>(); }
};

TEST_F(FadeTest, AnAsyncLoadSwitchesOnlyUnderTheFullCoverAndTheNewSceneUncovers) {
    OpenLevel();
    // A Ref turns false once its object is destroyed, so the old fade can still be asked about
    // after the load.
    Ref<Fade> oldFade(&SceneFade());
    ASSERT_EQ(Fade::instance.get(), oldFade.get());
    FrameRecorder& recorder = Record();
    Win().gameObject().SetActive(true);
    Win().StartSequence(LoadSceneAsync("menu"));
    engine->RunFrames(120);

    const auto& frames = recorder.frames;
    std::size_t firstInMenu = 0;
    while (firstInMenu < frames.size() && frames[firstInMenu].scene != "menu") ++firstInMenu;
    ASSERT_LT(firstInMenu, frames.size()) << "the menu came in";
    // 0.9 s at 60 frames a second makes 54 frames.
    EXPECT_GE(firstInMenu, 54u) << "not before the cover (0.8 s) and its hold (0.1 s)";
    for (std::size_t i = 1; i < firstInMenu; ++i) EXPECT_GE(frames[i].cover, frames[i - 1].cover) << "covering, frame " << i;
    EXPECT_FLOAT_EQ(frames[firstInMenu - 1].cover, 1) << "the last frame of the level is fully covered";
    EXPECT_FLOAT_EQ(frames[firstInMenu].cover, 1) << "so is the first of the menu";
    EXPECT_FLOAT_EQ(frames.back().cover, 0) << "and the menu's own fade uncovered it";
    EXPECT_FALSE(oldFade) << "the level's fade went with the level";
    EXPECT_EQ(Fade::instance.get(), &SceneFade());
    EXPECT_FALSE(SceneFade().GetComponent<FadeImage>()->enabled()) << "a clear screen draws nothing";
}

TEST_F(FadeTest, WithoutAFadeTheSceneSwitchesAsSoonAsItIsReady) {
    engine->scenes().Register("bare", 7, [](Scene& scene) { scene.CreateObject("Nothing"); });
    engine->scenes().LoadSceneNow("bare");
    auto& runner = CreateObject("Runner").AddComponent<FrameRecorder>();
    runner.StartSequence(LoadSceneAsync("menu"));
    EXPECT_TRUE(StepUntilSceneChanges(3));
    EXPECT_EQ(ActiveScene(), "menu");
}

TEST_F(FadeTest, ACoverStartedWhenAlreadyCoveredEndsAfterOneFrameWithItsAction) {
    OpenLevel();
    Fade& fade = SceneFade();
    // With the cover already full no time is left to run, yet the handle stays running until the
    // next frame and the action is called once.
    fade.cutoutRange = 1;
    int called = 0;
    SequenceHandle cover = fade.FadeIn(0.8f, Action([&called] { ++called; }));
    EXPECT_TRUE(cover.running());
    engine->Step();
    EXPECT_FALSE(cover.running());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(fade.cutoutRange, 1);
}

TEST_F(FadeTest, CoveringDuringAnUncoverStartsFromWhereItStandsAndTakesTheRestOfTheTime) {
    OpenLevel();
    Fade& fade = SceneFade();
    fade.cutoutRange = 1;
    SequenceHandle uncover = fade.FadeOut(0.8f);
    engine->RunFrames(24);  // 0.4 s: half uncovered
    EXPECT_NEAR(fade.cutoutRange, 0.5f, 0.03f);
    const float from = fade.cutoutRange;
    SequenceHandle cover = fade.FadeIn(0.8f);
    // The new cover ends the running uncover, so the two don't pull cutoutRange in opposite
    // directions.
    EXPECT_FALSE(uncover.running());
    EXPECT_NEAR(fade.cutoutRange, from, 1e-4) << "no jump";
    // From about 0.5 the remaining half takes 0.5 x 0.8 = 0.4 s, or 24 frames: still running after
    // 22, done after 26.
    engine->RunFrames(22);
    EXPECT_TRUE(cover.running());
    engine->RunFrames(4);
    EXPECT_FALSE(cover.running()) << "about half the time";
    EXPECT_EQ(fade.cutoutRange, 1);
    EXPECT_TRUE(fade.GetComponent<FadeImage>()->enabled());
}

}  // namespace
}  // namespace velmora
