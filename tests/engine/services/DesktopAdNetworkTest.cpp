/*
 * Drives a desktop ad network through start-up, loading, showing and closing, and checks what its
 * callers hear and on which thread. The fixture's Start builds a network over a headless presenter
 * that plays the user, and handlers made by the recorder log what arrives. Loads and notifications
 * are finished by a worker, so a test calls WaitIdle between an action and the check that depends
 * on it. An ad goes from Load to Show to an overlay, which Watch or Close on the presenter ends.
 */
#include "engine/services/DesktopAdNetwork.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {
using namespace std::chrono_literals;

// Notifications as they arrive, with whether they came on the calling test's thread.
class Recorder {
public:
    // The returned handler keeps a pointer to this recorder, so the recorder has to outlive
    // whatever may still call it.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            std::lock_guard lock(mutex_);
            notes_.push_back(what);
            if (std::this_thread::get_id() == main_) onMainThread_ = true;
        };
    }
    std::vector<std::string> notes() const {
        std::lock_guard lock(mutex_);
        return notes_;
    }
    bool anyOnMainThread() const {
        std::lock_guard lock(mutex_);
        return onMainThread_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> notes_;
    bool onMainThread_ = false;
    // Taken when the fixture is built, which happens on the thread that runs the test body.
    std::thread::id main_ = std::this_thread::get_id();
};

class DesktopAdNetworkTest : public testing::Test {
protected:
    // Takes the settings by value and overwrites the load delay, so a test names just the setting
    // it varies. A second call replaces the network and notes "initialized" again.
    void Start(AdSettings settings = {}) {
        settings.loadDelay = 1ms;
        network = std::make_unique<DesktopAdNetwork>(settings, presenter);
        network->Initialize(recorder.Note("initialized"));
        network->WaitIdle();
    }

    // Declared before the network, so it is destroyed after it and handlers called during the
    // network's teardown still find it alive.
    Recorder recorder;
    std::shared_ptr<HeadlessAdPresenter> presenter = std::make_shared<HeadlessAdPresenter>();
    std::unique_ptr<DesktopAdNetwork> network;
};

TEST_F(DesktopAdNetworkTest, StartUpCompletesOnTheWorkerThread) {
    Start();
    EXPECT_TRUE(network->initialized());
    EXPECT_EQ(recorder.notes(), (std::vector<std::string>{"initialized"}));
    EXPECT_FALSE(recorder.anyOnMainThread());
}

TEST_F(DesktopAdNetworkTest, SecondNetworkGetsExactlyTheConsentItIsGiven) {
    Start();
    EXPECT_FALSE(network->secondNetworkConsent().has_value());
    network->InitializeSecondNetwork(false);
    // The consent is an optional: an explicit false differs from no answer, and an empty optional
    // would not compare equal to false.
    EXPECT_EQ(network->secondNetworkConsent(), false);
    network->SetSecondNetworkConsent(true);
    EXPECT_EQ(network->secondNetworkConsent(), true);
}

TEST_F(DesktopAdNetworkTest, AdsLoadAfterTheDelayOnlyOnceStartedAndOnlyWithFill) {
    // A separate network on which Initialize is not called, so the load request finds it not
    // started.
    DesktopAdNetwork early(AdSettings{.loadDelay = 1ms});
    auto before = early.CreateInterstitial("unit");
    before->Load();
    early.WaitIdle();
    EXPECT_FALSE(before->IsLoaded()) << "requested before start-up finished";

    Start(AdSettings{.fillRate = 0});
    auto none = network->CreateInterstitial("unit");
    none->Load();
    network->rewardedVideo().Load("video");
    network->WaitIdle();
    EXPECT_FALSE(none->IsLoaded());
    EXPECT_FALSE(network->rewardedVideo().IsLoaded());

    Start(AdSettings{.fillRate = 1});
    auto filled = network->CreateInterstitial("unit");
    filled->Load();
    network->WaitIdle();
    EXPECT_TRUE(filled->IsLoaded());
}

TEST_F(DesktopAdNetworkTest, FillRateInBetweenGivesSomeAdsAndMissesOthers) {
    Start(AdSettings{.fillRate = 0.5, .seed = 7});
    // The test asks for at least one hit and one miss in 40 requests rather than an exact count,
    // which would tie it to one random sequence.
    int loaded = 0;
    for (int i = 0; i < 40; ++i) {
        auto ad = network->CreateInterstitial("unit");
        ad->Load();
        network->WaitIdle();
        loaded += ad->IsLoaded() ? 1 : 0;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 40);
}

TEST_F(DesktopAdNetworkTest, ShownInterstitialOpensTheOverlayAndReportsItsCloseOnTheWorker) {
    Start();
    auto ad = network->CreateInterstitial("unit");
    ad->SetClosedHandler(recorder.Note("closed"));
    ad->Load();
    network->WaitIdle();
    ad->Show();
    // An assertion that stops the test, because the next lines dereference the overlay.
    ASSERT_NE(presenter->showing(), nullptr);
    EXPECT_EQ(presenter->showing()->kind(), AdKind::Interstitial);
    EXPECT_FLOAT_EQ(presenter->showing()->countdownSeconds(), 3);
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    EXPECT_FALSE(presenter->Close()) << "no close button during the countdown";
    // Watch lets the countdown run out and closes the overlay, where Close alone was refused just
    // before.
    EXPECT_TRUE(presenter->Watch());
    network->WaitIdle();
    EXPECT_EQ(recorder.notes(), (std::vector<std::string>{"initialized", "closed"}));
    EXPECT_FALSE(recorder.anyOnMainThread());

    ad->Show();  // not loaded any more: nothing happens
    EXPECT_EQ(presenter->presentedCount(), 1);
}

TEST_F(DesktopAdNetworkTest, RewardedVideoReportsTheRewardOnlyWhenWatchedToTheEnd) {
    Start();
    RewardedVideo& video = network->rewardedVideo();
    // One pair of handlers, reward first and closed second, serves both showings below.
    video.SetHandlers({recorder.Note("reward"), recorder.Note("closed")});

    video.Load("video");
    network->WaitIdle();
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    EXPECT_FLOAT_EQ(presenter->showing()->countdownSeconds(), 5);
    // Two of the five seconds are watched, so this close adds "closed" to the notes without a
    // "reward" before it.
    presenter->Advance(2);
    presenter->Close();
    network->WaitIdle();

    // Showing used up the first video, so the second run needs its own load. Watched to the end,
    // it notes "reward" and then "closed".
    video.Load("video");
    network->WaitIdle();
    video.Show();
    presenter->Watch();
    network->WaitIdle();
    EXPECT_EQ(recorder.notes(), (std::vector<std::string>{"initialized", "closed", "reward", "closed"}));
    EXPECT_FALSE(recorder.anyOnMainThread());
}

TEST_F(DesktopAdNetworkTest, WithoutAPresenterAnAdIsWatchedToTheEndAtOnce) {
    // Must come before Start, which hands the presenter to the network's constructor.
    presenter.reset();
    Start();
    RewardedVideo& video = network->rewardedVideo();
    video.SetHandlers({recorder.Note("reward"), recorder.Note("closed")});
    video.Load("video");
    network->WaitIdle();
    video.Show();
    network->WaitIdle();
    EXPECT_EQ(recorder.notes(), (std::vector<std::string>{"initialized", "reward", "closed"}));
}

TEST_F(DesktopAdNetworkTest, AnOverlayLeftOpenAfterTheNetworkIsGoneClosesHarmlessly) {
    Start();
    auto ad = network->CreateInterstitial("unit");
    ad->SetClosedHandler(recorder.Note("closed"));
    ad->Load();
    network->WaitIdle();
    ad->Show();
    // The presenter is shared, so it and its open overlay survive both resets. Watch still
    // succeeds, but the ad's handler is no longer called and the notes stay at "initialized".
    ad.reset();
    network.reset();
    EXPECT_TRUE(presenter->Watch());
    EXPECT_EQ(recorder.notes(), (std::vector<std::string>{"initialized"}));
}

}  // namespace
}  // namespace velmora
