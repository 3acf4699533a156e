/*
 * Runs the advertising service against a network and a presenter from the fixture, and checks when
 * ads show, which callback is called and on which thread. A request puts an ad on the presenter;
 * closing it makes the network raise flags, and a later frame dispatches the callback on the main
 * thread. Tests can stop between these steps: ads->WaitIdle() lets the network finish without a
 * frame, while SettleAds also lets the dispatch run. RunUntil moves the game clock, on which the
 * interval between interstitials is measured. InstallAds has to come before StartServices, whose
 * first frame starts the network up.
 */
#include "game/services/QNAD.hpp"

#include <thread>

#include "game/services/QNBridge.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::ServicesFixture;

class QNADTest : public ServicesFixture {
protected:
    // The services object as the first scene holds it, started, with its first ads loaded.
    QNAD& StartServices() {
        GameObject& object = CreateObject("Services");
        object.AddComponent<QNBridge>();
        QNAD& qnad = object.AddComponent<QNAD>();
        engine->Step();  // Start: the network is asked to start up
        SettleAds();     // start-up done: an interstitial and a video are requested and loaded
        return qnad;
    }

    // Counts the calls of a callback, and whether any came off the main thread.
    struct Counter {
        int calls = 0;
        bool offMainThread = false;
        // Taken when the Counter is made, so it must be made on the test's own thread.
        std::thread::id main = std::this_thread::get_id();
        Action action() {
            // The action points back at this Counter, which must therefore stay in place and
            // outlive the request it is given to. One call from another thread marks it for good.
            return Action([this] {
                ++calls;
                offMainThread = offMainThread || std::this_thread::get_id() != main;
            });
        }
    };
};

TEST_F(QNADTest, FreshInstallWaits45SecondsBetweenInterstitialsAndStoresNothingYet) {
    EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), 45);
    // Reading the default of 45 must not write it; the key appears only once the setter is used.
    EXPECT_FALSE(Prefs::Instance().HasKey("TimeShowAds"));
    QNAD::SetTimeShowAds(30);
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("TimeShowAds"), 30);
}

TEST_F(QNADTest, StartUpLoadsAnInterstitialAndAVideo) {
    InstallAds();
    QNAD& qnad = StartServices();
    EXPECT_TRUE(ads->initialized());
    EXPECT_TRUE(qnad.IsRewardedReady());
}

TEST_F(QNADTest, InterstitialsAreSpacedByTheIntervalOnTheGameClock) {
    InstallAds();
    QNAD& qnad = StartServices();
    Counter closed;

    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(presenter->presentedCount(), 0) << "none during the first 45 s after launch";
    EXPECT_EQ(closed.calls, 1) << "called back at once";

    RunUntil(45);
    qnad.ShowInterstitial(closed.action());
    ASSERT_NE(presenter->showing(), nullptr);
    // Later times are counted from the value the service keeps, since settling the ad runs further
    // frames.
    const float shownAt = qnad.lastTimeShowAd;
    EXPECT_NEAR(shownAt, 45, 1e-3);
    EXPECT_EQ(closed.calls, 1) << "not before the ad is closed";
    presenter->Watch();
    ads->WaitIdle();
    EXPECT_EQ(closed.calls, 1) << "the close notification only raises a flag";
    SettleAds();
    EXPECT_EQ(closed.calls, 2) << "the dispatch calls back once";
    EXPECT_FALSE(closed.offMainThread);

    RunUntil(shownAt + 30);
    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(presenter->presentedCount(), 1) << "30 s after the last one: skipped";
    EXPECT_EQ(closed.calls, 3);

    RunUntil(shownAt + 45);
    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(presenter->presentedCount(), 2) << "45 s after the last one: shown";
    // Still 3: one call for the request at launch, one for the closed ad, one for the request
    // skipped at 30 s. The ad just shown is still open and has not called back.
    EXPECT_EQ(closed.calls, 3);
}

TEST_F(QNADTest, AfterTheRemoveAdsPurchaseNoInterstitialShowsAndTheCallbackComesAtOnce) {
    InstallAds();
    QNAD& qnad = StartServices();
    // The clock is far past the 45 s interval and an ad is loaded, so only the purchase can be
    // what holds the interstitial back.
    RunUntil(100);
    QNBridge::SetAllowShowAd(0);
    Counter closed;
    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(presenter->presentedCount(), 0);
    EXPECT_EQ(closed.calls, 1);
    // Gives a second, late callback the chance to show itself.
    SettleAds();
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(QNADTest, AnIntervalOfZeroShowsEveryInterstitialThatIsLoaded) {
    InstallAds();
    QNAD::SetTimeShowAds(0);
    QNAD& qnad = StartServices();
    Counter closed;
    for (int i = 1; i <= 3; ++i) {
        qnad.ShowInterstitial(closed.action());
        EXPECT_EQ(presenter->presentedCount(), i);
        // The next one is not loaded until this one is closed: a request meanwhile is skipped.
        Counter meanwhile;
        // A skipped request must leave the callback of the ad on screen alone. Rewarded videos
        // behave differently: there a later request takes the callbacks over.
        qnad.ShowInterstitial(meanwhile.action());
        EXPECT_EQ(presenter->presentedCount(), i);
        presenter->Watch();
        SettleAds();
        EXPECT_EQ(meanwhile.calls, 1) << "answered at once, and only then";
        EXPECT_EQ(closed.calls, i) << "the shown one's caller still gets its callback";
    }
}

// The game stands still behind an ad: no physics step runs, so the close is dispatched frame
// by frame, and the game runs on once the ad has gone.
TEST_F(QNADTest, AnAdOnScreenHoldsTheGamePausedUntilItsCloseIsDispatched) {
    InstallAds();
    QNAD::SetTimeShowAds(0);
    QNAD& qnad = StartServices();
    for (const bool rewarded : {false, true}) {
        Counter closed;
        if (rewarded) {
            // The same action serves as done and as failed, so the count of 1 below also shows
            // that only one of them was called.
            ASSERT_TRUE(qnad.ShowRewarded(closed.action(), closed.action()));
        } else {
            qnad.ShowInterstitial(closed.action());
        }
        EXPECT_TRUE(Time::IsPausedBy("ad")) << rewarded;
        const double before = Time::timeAsDouble();
        engine->RunFrames(60);
        EXPECT_DOUBLE_EQ(Time::timeAsDouble(), before) << "the game clock stood still under the ad";
        presenter->Watch();
        SettleAds();
        EXPECT_EQ(closed.calls, 1) << rewarded;
        EXPECT_FALSE(Time::isPaused()) << rewarded;
        SettleAds();
    }
}

TEST_F(QNADTest, WithNoAdToFillTheRequestInterstitialsCallBackAtOnce) {
    InstallAds(AdSettings{.fillRate = 0});
    QNAD& qnad = StartServices();
    // Past the interval, so the empty network is the only reason left for showing nothing.
    RunUntil(50);
    Counter closed;
    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(closed.calls, 1);
    EXPECT_EQ(presenter->presentedCount(), 0);
}

TEST_F(QNADTest, RewardedVideoWatchedToTheEndCallsDoneOnceOnTheMainThread) {
    InstallAds();
    QNAD& qnad = StartServices();
    Counter done;
    Counter failed;
    ASSERT_TRUE(qnad.ShowRewarded(done.action(), failed.action()));
    presenter->Watch();
    ads->WaitIdle();
    EXPECT_EQ(done.calls, 0) << "only the dispatch calls back";
    SettleAds();
    // Flags that were not cleared by the dispatch would call back again in one of these frames.
    engine->RunFrames(30);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(failed.calls, 0);
    EXPECT_FALSE(done.offMainThread);
    EXPECT_TRUE(qnad.IsRewardedReady()) << "the next video was requested";
}

TEST_F(QNADTest, RewardedVideoClosedEarlyCallsFailedAndNeverDone) {
    InstallAds();
    QNAD& qnad = StartServices();
    Counter done;
    Counter failed;
    ASSERT_TRUE(qnad.ShowRewarded(done.action(), failed.action()));
    presenter->Advance(4);
    presenter->Close();
    SettleAds();
    engine->RunFrames(30);
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(failed.calls, 1);

    // Without a failure callback nothing at all is called.
    ASSERT_TRUE(qnad.ShowRewarded(done.action(), {}));
    presenter->Close();
    SettleAds();
    EXPECT_EQ(done.calls, 0);
}

TEST_F(QNADTest, ASecondRequestReplacesTheCallbacksOfTheFirst) {
    InstallAds();
    QNAD& qnad = StartServices();
    Counter first;
    Counter second;
    ASSERT_TRUE(qnad.ShowRewarded(first.action(), first.action()));
    // False means only that no new video was started. The callbacks are taken over all the same,
    // so the video already on screen pays the second caller: first stays at 0 and second gets the
    // 1.
    EXPECT_FALSE(qnad.ShowRewarded(second.action(), {})) << "the video is on screen, none is loaded";
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(QNADTest, ARequestBetweenAVideosCloseAndItsDispatchDoesNotLoseTheNextVideo) {
    InstallAds();
    QNAD& qnad = StartServices();
    Counter first;
    Counter second;
    ASSERT_TRUE(qnad.ShowRewarded(first.action(), {}));
    presenter->Watch();
    ads->WaitIdle();  // closed: the flags are up, the dispatch has not run yet
    EXPECT_FALSE(qnad.ShowRewarded(second.action(), {}));
    SettleAds();
    // The sum is checked because either request may receive the callback; what matters is that
    // exactly one call comes.
    EXPECT_EQ(first.calls + second.calls, 1);
    EXPECT_TRUE(qnad.IsRewardedReady()) << "the next video was still requested";
}

TEST_F(QNADTest, NoVideoLoadedMeansFalseAndNoCallbackEver) {
    InstallAds(AdSettings{.fillRate = 0});
    QNAD& qnad = StartServices();
    Counter done;
    Counter failed;
    EXPECT_FALSE(qnad.IsRewardedReady());
    EXPECT_FALSE(qnad.ShowRewarded(done.action(), failed.action()));
    EXPECT_EQ(presenter->presentedCount(), 0);
    // With no video on screen the stored callbacks have nothing to fire them, however many frames
    // pass.
    SettleAds();
    engine->RunFrames(120);
    EXPECT_EQ(done.calls + failed.calls, 0);
}

// No InstallAds here, so the service starts with no network behind it. One counter serves all
// three callbacks: the interstitial accounts for the single call, and the refused video must add
// none.
TEST_F(QNADTest, WithoutAnAdNetworkEveryRequestEndsQuietly) {
    QNAD& qnad = StartServices();
    Counter closed;
    RunUntil(50);
    qnad.ShowInterstitial(closed.action());
    EXPECT_EQ(closed.calls, 1);
    EXPECT_FALSE(qnad.ShowRewarded(closed.action(), closed.action()));
    engine->RunFrames(10);
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(QNADTest, SecondNetworkConsentIsThePlayersAnswerAndNoAnswerIsNotGranted) {
    struct Case {
        const char* name;
        // nullopt leaves the key out of the preferences altogether, which is different from a
        // stored 0, the player's refusal.
        std::optional<int> stored;
        bool hasAnswer;
        bool given;
    };
    // Only 0 and 1 count as answers. A stored 7 is treated as if the question had never been
    // asked, and consent is not given.
    for (const Case& c : {Case{"not asked yet", std::nullopt, false, false}, Case{"denied", 0, true, false},
                          Case{"granted", 1, true, true}, Case{"damaged value", 7, false, false}}) {
        SCOPED_TRACE(c.name);
        // Resets the fixture by hand for each case, so that an answer stored by one does not carry
        // over into the next.
        TearDown();
        SetUp();
        engine = std::make_unique<Engine>();
        // Stored before the services start, as on a launch after the player has answered.
        if (c.stored) Prefs::Instance().SetInt("AdConsent", *c.stored);
        InstallAds();
        StartServices();
        EXPECT_EQ(QNAD::HasConsentAnswer(), c.hasAnswer);
        EXPECT_EQ(ads->secondNetworkConsent(), c.given);
    }
}

TEST_F(QNADTest, AnsweringTheConsentQuestionStoresItAndTellsTheNetwork) {
    InstallAds();
    StartServices();
    QNAD::SetConsent(true);
    EXPECT_EQ(Prefs::Instance().GetInt("AdConsent", -1), 1);
    // Checked without running a frame: the answer reaches the network within the call.
    EXPECT_EQ(ads->secondNetworkConsent(), true);
    QNAD::SetConsent(false);
    EXPECT_EQ(Prefs::Instance().GetInt("AdConsent", -1), 0);
    EXPECT_EQ(ads->secondNetworkConsent(), false);
    EXPECT_TRUE(QNAD::HasConsentAnswer());
}

TEST_F(QNADTest, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneLoads) {
    // This scene brings a QNAD of its own, so loading it creates the second copy.
    engine->scenes().Register("level", 1, [](Scene& scene) { scene.CreateObject("Services copy").AddComponent<QNAD>(); });
    InstallAds();
    QNAD& first = StartServices();
    // Tells whether the first service is still alive without touching it, which a plain reference
    // could not do once the object was destroyed.
    Ref<QNAD> firstRef(&first);
    engine->scenes().LoadScene("level");
    // Two frames leave room for the scene to load and for the copy to remove itself.
    engine->Step();
    engine->Step();
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(QNAD::instance.get(), &first);
    EXPECT_EQ(Scene::FindObjectsOfType<QNAD>().size(), 1u);
    EXPECT_EQ(&first.gameObject().scene(), &engine->scenes().persistentScene());
}

}  // namespace
}  // namespace velmora
