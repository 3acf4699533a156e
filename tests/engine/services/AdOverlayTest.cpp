/*
 * Exercises the ad overlay's countdown, reward and close rules without a real screen. Time passes
 * only through Advance, so no test waits, and callbacks that bump shared counters show what was
 * reported and how often.
 */
#include "engine/services/AdOverlay.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

struct Counts {
    int rewards = 0;
    int closes = 0;
};

// The handlers hold counts by reference, so it must outlive the overlay. The reward handler comes
// first and the close handler second.
std::shared_ptr<AdOverlay> MakeOverlay(AdKind kind, float seconds, Counts& counts) {
    return std::make_shared<AdOverlay>(
        kind, seconds, AdOverlay::Handlers{[&counts] { ++counts.rewards; }, [&counts] { ++counts.closes; }});
}

TEST(AdOverlayTest, InterstitialOffersItsCloseButtonOnlyAfterTheCountdown) {
    Counts counts;
    auto overlay = MakeOverlay(AdKind::Interstitial, 3, counts);
    EXPECT_EQ(overlay->title(), "Advertisement");
    EXPECT_FALSE(overlay->canClose());
    EXPECT_FALSE(overlay->Close());
    overlay->Advance(2.5f);
    // 3 - 2.5 leaves 0.5 seconds, so Close is still refused. The next half second brings the
    // countdown to zero and unlocks it.
    EXPECT_FLOAT_EQ(overlay->remainingSeconds(), 0.5f);
    EXPECT_FALSE(overlay->Close());
    overlay->Advance(0.5f);
    EXPECT_TRUE(overlay->canClose());
    EXPECT_TRUE(overlay->Close());
    EXPECT_FALSE(overlay->Close()) << "closed once";
    EXPECT_EQ(counts.closes, 1);
    EXPECT_EQ(counts.rewards, 0);
}

TEST(AdOverlayTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float watched;
        int rewards;
    };
    // Just short of the end at 4.9 of 5 seconds pays nothing, while running far past it still pays
    // once.
    for (const Case& c : {Case{"closed at once", 0, 0}, Case{"closed a moment before the end", 4.9f, 0},
                          Case{"watched to the end", 5, 1}, Case{"left running past the end", 60, 1}}) {
        SCOPED_TRACE(c.name);
        Counts counts;
        auto overlay = MakeOverlay(AdKind::RewardedVideo, 5, counts);
        EXPECT_TRUE(overlay->canClose()) << "a video can always be given up";
        overlay->Advance(c.watched);
        EXPECT_EQ(counts.rewards, c.rewards) << "the reward comes when the end is reached, before the close";
        EXPECT_TRUE(overlay->Close());
        // Time that passes after the close must neither pay a reward nor report a second close.
        overlay->Advance(10);
        EXPECT_EQ(counts.rewards, c.rewards);
        EXPECT_EQ(counts.closes, 1);
    }
}

TEST(AdOverlayTest, HeadlessPresenterWatchesClosesOrFinishesOnItsOwn) {
    Counts counts;
    HeadlessAdPresenter manual;
    EXPECT_FALSE(manual.Watch()) << "nothing on screen";
    manual.Present(MakeOverlay(AdKind::RewardedVideo, 5, counts));
    ASSERT_NE(manual.showing(), nullptr);
    EXPECT_TRUE(manual.Close());
    EXPECT_EQ(manual.showing(), nullptr);
    EXPECT_EQ(counts.rewards, 0);

    HeadlessAdPresenter automatic(HeadlessAdPresenter::Mode::WatchToEnd);
    // In this mode Present plays the ad to its end and closes it before returning, so nothing is
    // showing afterwards and the second ad can follow at once.
    automatic.Present(MakeOverlay(AdKind::RewardedVideo, 5, counts));
    automatic.Present(MakeOverlay(AdKind::Interstitial, 0, counts));
    EXPECT_EQ(automatic.presentedCount(), 2);
    EXPECT_EQ(automatic.showing(), nullptr);
    EXPECT_EQ(counts.rewards, 1);
    // One close comes from the manual presenter and two from the automatic one. The single reward
    // is from the video that was watched to the end.
    EXPECT_EQ(counts.closes, 3);
}

}  // namespace
}  // namespace velmora
