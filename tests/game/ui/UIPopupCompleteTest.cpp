/*
 * Checks the toast's timing when a second message arrives while the first still shows. Popup
 * returns a sequence that another component has to run, and the text and the toast are up as soon
 * as it starts.
 */
#include "game/ui/UIPopupComplete.hpp"

#include "ResultScreensFixture.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/ui/Text.hpp"

namespace velmora {
namespace {
using testing_ui::ResultScreensFixture;

// Whoever shows a toast runs its sequence.
class ToastCaller : public Component {};

class UIPopupCompleteTest : public ResultScreensFixture {};

TEST_F(UIPopupCompleteTest, ASecondToastReplacesTheTextAndTheToastGoes1point5SecondsAfterTheFirst) {
    OpenLevel();
    auto& caller = engine->scenes().GetActiveScene().CreateObject("Caller").AddComponent<ToastCaller>();
    UIPopupComplete& toast = Toast();
    ASSERT_FALSE(toast.gameObject().activeSelf());

    caller.StartSequence(toast.Popup("Complete 5 levels"));
    EXPECT_TRUE(toast.gameObject().activeSelf());
    EXPECT_EQ(toast.label->text, "Complete 5 levels");
    EXPECT_EQ(toast.tween_pos->transform().localPosition().y, toast.tween_pos->from.y) << "slides in from its start";

    engine->RunFrames(60);  // 1 s
    EXPECT_NEAR(toast.tween_pos->transform().localPosition().y, toast.tween_pos->to.y, 1e-3);
    caller.StartSequence(toast.Popup("Shoot 20 arrows"));
    EXPECT_EQ(toast.label->text, "Shoot 20 arrows");

    // The second toast began at frame 60, yet the toast goes at frame 90, so the second text shows
    // for only half a second.
    engine->RunFrames(29);
    EXPECT_TRUE(toast.gameObject().activeSelf());
    engine->RunFrames(1);  // 1.5 s after the first
    EXPECT_FALSE(toast.gameObject().activeSelf());
    // This runs to frame 150, where the second toast's own 1.5 seconds end, and it must still be
    // hidden.
    engine->RunFrames(60);
    EXPECT_FALSE(toast.gameObject().activeSelf());
}

}  // namespace
}  // namespace velmora
