/*
 * Checks that calls on QNBridge reach the service components beside it, and what they do when no
 * such component exists. The tests share one pattern: install the platform side, add the
 * components to one object, step the engine so they start, then call the bridge and let the worker
 * side settle before reading results. The show-ad flag lives in the prefs, while consent is set
 * through QNAD and decides which game events are written.
 */
#include "game/services/QNBridge.hpp"

#include <nlohmann/json.hpp>

#include "game/services/QNAD.hpp"
#include "game/services/QNFA.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;

class QNBridgeTest : public ServicesFixture {};

TEST_F(QNBridgeTest, AllowShowAdReadsAndWritesCanShowAdWithOneByDefault) {
    EXPECT_EQ(QNBridge::AllowShowAd(), 1);
    // Reading the flag must not store the default: the key is still absent after the first call.
    EXPECT_FALSE(Prefs::Instance().HasKey("CanShowAd"));
    QNBridge::SetAllowShowAd(0);
    // The fallback is -1 so that a missing key cannot pass for the stored 0.
    EXPECT_EQ(Prefs::Instance().GetInt("CanShowAd", -1), 0);
    EXPECT_EQ(QNBridge::AllowShowAd(), 0);
}

TEST_F(QNBridgeTest, StartingTheFacadeSetsSixtyFramesPerSecondAndRegistersIt) {
    // Starts from 30 so that the 60 read after the step must come from the component.
    engine->SetTargetFrameRate(30);
    QNBridge& bridge = CreateObject("Services").AddComponent<QNBridge>();
    EXPECT_EQ(QNBridge::instance.get(), &bridge);
    engine->Step();
    EXPECT_EQ(engine->targetFrameRate(), 60);

    // The second component removes itself within one step, and the static instance still points to
    // the first.
    CreateObject("Copy").AddComponent<QNBridge>();
    engine->Step();
    EXPECT_EQ(Scene::FindObjectsOfType<QNBridge>().size(), 1u);
    EXPECT_EQ(QNBridge::instance.get(), &bridge);
}

TEST_F(QNBridgeTest, ForwardsAdsToTheAdvertisingService) {
    InstallAds();
    GameObject& object = CreateObject("Services");
    QNBridge& bridge = object.AddComponent<QNBridge>();
    object.AddComponent<QNAD>();
    engine->Step();
    SettleAds();
    int done = 0;
    ASSERT_TRUE(bridge.ShowRewarded(Action([&] { ++done; })));
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(done, 1);

    int closed = 0;
    // 45 is also the TimeShowAds value the QNFA tests read when no remote value was applied.
    RunUntil(45);
    bridge.ShowInterstitial(Action([&] { ++closed; }));
    // The count covers both kinds of ad: one rewarded and one interstitial make 2.
    EXPECT_EQ(presenter->presentedCount(), 2);
    presenter->Watch();
    SettleAds();
    EXPECT_EQ(closed, 1);
}

TEST_F(QNBridgeTest, WithoutTheServicesBehindItRequestsEndAtOnceWithoutCallbacksThatWouldLie) {
    QNBridge& bridge = CreateObject("Services").AddComponent<QNBridge>();
    engine->Step();
    int closed = 0;
    bridge.ShowInterstitial(Action([&] { ++closed; }));
    // An interstitial's callback only says that the ad is over, so it runs at once and the game
    // can go on. A rewarded request answers false instead, as no reward was earned.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(bridge.ShowRewarded(Action([&] { ++closed; })));

    LogCapture log(folder / "log.txt");
    int bought = 0;
    bridge.PurchaseIAP("quenor_velmora_coin5000_099", Action([&] { ++bought; }));
    bridge.RestorePurchase();
    bridge.Share();
    bridge.RateGame();
    engine->RunFrames(5);
    EXPECT_EQ(bought, 0);
    const auto lines = log.lines();
    // One line each for the purchase, the restore, the share and the rating, in the order of the
    // calls.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Purchase of quenor_velmora_coin5000_099 is not available: no store service is running");
    for (const std::string& line : lines) EXPECT_NE(line.find("not available"), std::string::npos) << line;
}

TEST_F(QNBridgeTest, GameEventsReachTheAnalyticsFileOnlyWhileThePlayerAllowsIt) {
    InstallAnalytics();
    GameObject& object = CreateObject("Services");
    QNBridge& bridge = object.AddComponent<QNBridge>();
    object.AddComponent<QNFA>();
    engine->Step();
    bridge.LogGameEvent("before_any_answer");
    QNAD::SetConsent(true);
    bridge.LogGameEvent("level_win", {{"level", std::int64_t{3}}, {"mode", std::string("get_gold")}, {"time", 12.5}});
    bridge.LogGameEvent("shop_open");
    QNAD::SetConsent(false);
    bridge.LogGameEvent("after_no_thanks");
    // The events file is read only once the analytics worker is idle, or the last lines might not
    // be in it yet.
    analytics->WaitIdle();
    std::ifstream in(analytics->eventsFile());
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a broken line parses to a discarded value, which is not an
        // object, so the next check fails and prints the line instead of throwing.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        ASSERT_TRUE(entry.contains("time")) << line;
        events.push_back(entry);
    }
    // Four events were logged, but the first came before consent and the last after it was
    // withdrawn, which leaves 2.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_win");
    EXPECT_EQ(events[0]["params"], (nlohmann::json{{"level", 3}, {"mode", "get_gold"}, {"time", 12.5}}));
    EXPECT_EQ(events[1]["event"], "shop_open");
    // An event without parameters has no "params" key at all, not an empty object.
    EXPECT_FALSE(events[1].contains("params"));
}

}  // namespace
}  // namespace velmora
