/*
 * Follows a remote ad interval from the analytics service into QNAD::TimeShowAds and the prefs.
 * QNFA's start asks for a dependency check, the check leads to a fetch, and the fetch completes on
 * a worker thread, where it only raises a flag; the next frame applies the value on the main
 * thread. The tests therefore install the service, start QNFA, wait for the worker to go idle and
 * step once more before they read the result. Most outcomes are read from the captured log, which
 * is compared line by line.
 */
#include "game/services/QNFA.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/services/ServiceWorker.hpp"
#include "game/services/QNAD.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;

// Answers every fetch, on a worker thread, with the outcome a test sets.
class ScriptedAnalytics final : public Analytics, public RemoteConfig, public PushMessaging {
public:
    FetchTaskState task = FetchTaskState::Completed;
    // Both outcome fields are read while the services run, so a test sets them before it starts
    // QNFA.
    FetchInfo info{LastFetchStatus::Success, FetchFailureReason::None, {}};
    // Atomic because the test thread reads the count while other work runs on the worker's thread.
    std::atomic<int> activations{0};

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override {
        worker_.Post([onDone] { onDone(DependencyStatus::Available); });
    }
    void LogEvent(std::string_view, const EventParameters&) override {}
    // One object plays all three interfaces, so a test has a single place to script and to wait
    // on.
    RemoteConfig& remoteConfig() override { return *this; }
    PushMessaging& messaging() override { return *this; }

    void Fetch(std::chrono::seconds, std::function<void(FetchTaskState)> onDone) override {
        // The job reads task when it runs, not when it is posted, and reaches it through this, so
        // the object must outlive its queued jobs.
        worker_.Post([this, onDone] { onDone(task); });
    }
    FetchInfo lastFetch() const override { return info; }
    bool Activate() override {
        ++activations;
        return true;
    }
    // Every key answers 12, which differs from the 45 in force without a remote value, so a 12 in
    // TimeShowAds can only have come from here.
    std::optional<std::int64_t> GetLong(std::string_view) const override { return 12; }

    void SetTokenReceivedHandler(std::function<void(const std::string&)>) override {}
    void SetMessageReceivedHandler(std::function<void(const PushMessage&)>) override {}

    void WaitIdle() { worker_.WaitIdle(); }

private:
    // Declared last and so destroyed first, while the fields its jobs read still exist.
    ServiceWorker worker_{"scripted analytics"};
};

class QNFATest : public ServicesFixture {
protected:
    // Returns after a single frame, with the fetch possibly still running on the worker. Callers
    // wait for the worker and step again before they expect a value.
    QNFA& StartServices() {
        QNFA& qnfa = CreateObject("Services").AddComponent<QNFA>();
        engine->Step();  // Start: the dependency check
        return qnfa;
    }
};

TEST_F(QNFATest, ARemoteValueIsAppliedOnTheMainThreadOnly) {
    WriteRemoteConfig(R"({"game_time_show_ad": 30})");
    // The answer comes after the first frame, however fast the worker is, so that frame's Update
    // cannot have applied it yet.
    InstallAnalytics({}, std::chrono::milliseconds(400));
    QNFA& qnfa = StartServices();
    analytics->WaitIdle();  // the check, the fetch and its completion have all run on the worker
    EXPECT_EQ(qnfa.dependencyStatus(), DependencyStatus::Available);
    EXPECT_TRUE(qnfa.fetchDone());
    // The fetch has finished, yet the old value must still hold: the worker may raise the flag but
    // not touch game state.
    EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), 45) << "not before the next frame";
    engine->Step();
    // The frame that applies the value also lowers the flag, so one fetch is applied once.
    EXPECT_FALSE(qnfa.fetchDone());
    EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), 30);
    EXPECT_FLOAT_EQ(Prefs::Instance().GetFloat("TimeShowAds"), 30) << "kept for the next launches";
}

// Zero and 120 are stored as they come. A value that is not a number and a missing key both leave
// the interval at 45.
TEST_F(QNFATest, TheRemoteIntervalIsStoredWithoutBoundsAndAMissingOneKeepsTheStoredValue) {
    struct Case {
        const char* config;
        float expected;
    };
    for (const Case& c : {Case{R"({"game_time_show_ad": 0})", 0}, Case{R"({"game_time_show_ad": 120})", 120},
                          Case{R"({"game_time_show_ad": "oops"})", 45}, Case{R"({"other": 3})", 45}}) {
        SCOPED_TRACE(c.config);
        // Each case runs on a fresh fixture, because the interval is kept in the prefs: the 120 of
        // the second case could otherwise remain when the third expects 45.
        TearDown();
        SetUp();
        engine = std::make_unique<Engine>();
        WriteRemoteConfig(c.config);
        InstallAnalytics();
        StartServices();
        analytics->WaitIdle();
        engine->Step();
        EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), c.expected);
    }
}

TEST_F(QNFATest, FetchCompletionWritesOneLineForTheTaskAndOneForTheStatus) {
    struct Case {
        FetchTaskState task;
        FetchInfo info;
        std::vector<std::string> lines;
        bool applied;
    };
    const auto throttledUntil = std::chrono::system_clock::from_time_t(1893553445);  // 2030-01-02 03:04:05 UTC
    // The task state picks the second line, and the fetch status with its failure reason picks the
    // third. A failure with reason Other has no third line, and only the successful fetch applies
    // a value.
    const std::vector<Case> cases = {
        {FetchTaskState::Completed, {LastFetchStatus::Success, FetchFailureReason::None, {}},
         {"Fetching data...", "Fetch completed successfully!", "Call fetch done"}, true},
        {FetchTaskState::Faulted, {LastFetchStatus::Failure, FetchFailureReason::Error, {}},
         {"Fetching data...", "Fetch encountered an error.", "Fetch failed for unknown reason"}, false},
        {FetchTaskState::Faulted, {LastFetchStatus::Failure, FetchFailureReason::Throttled, throttledUntil},
         {"Fetching data...", "Fetch encountered an error.", "Fetch throttled until 2030-01-02 03:04:05 UTC"}, false},
        {FetchTaskState::Faulted, {LastFetchStatus::Failure, FetchFailureReason::Other, {}},
         {"Fetching data...", "Fetch encountered an error."}, false},
        {FetchTaskState::Canceled, {LastFetchStatus::Pending, FetchFailureReason::None, {}},
         {"Fetching data...", "Fetch canceled.", "Latest Fetch call still pending."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        TearDown();
        SetUp();
        engine = std::make_unique<Engine>();
        auto scripted = std::make_shared<ScriptedAnalytics>();
        scripted->task = c.task;
        scripted->info = c.info;
        PlatformServices::SetAnalytics(scripted);
        {
            // The inner block ends the capture before the next case tears the fixture down.
            LogCapture log(folder / "log.txt");
            StartServices();
            scripted->WaitIdle();
            engine->Step();
            // The whole list is compared, so an extra line fails the case just as a missing one
            // does.
            EXPECT_EQ(log.lines(), c.lines);
        }
        // A fetch that failed or was cancelled must not activate anything: the count stays 0 and
        // the interval stays 45 instead of becoming 12.
        EXPECT_EQ(scripted->activations, c.applied ? 1 : 0);
        EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), c.applied ? 12 : 45);
    }
}

TEST_F(QNFATest, UnavailableDependenciesAreLoggedAndNothingIsFetched) {
    InstallAnalytics(AnalyticsSettings{.dependencyStatus = DependencyStatus::UnavailableMissing});
    // The config does offer 30, so the 45 at the end shows that it was never fetched.
    WriteRemoteConfig(R"({"game_time_show_ad": 30})");
    LogCapture log(folder / "log.txt");
    QNFA& qnfa = StartServices();
    analytics->WaitIdle();
    engine->Step();
    EXPECT_EQ(qnfa.dependencyStatus(), DependencyStatus::UnavailableMissing);
    // This single line is the whole log, which also rules out a "Fetching data..." line.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Could not resolve all analytics dependencies: unavailable (missing)"}));
    EXPECT_FLOAT_EQ(QNAD::TimeShowAds(), 45);
}

TEST_F(QNFATest, PushTokensAreNeverLoggedAndMessagesLogTheirSender) {
    InstallAnalytics();
    LogCapture log(folder / "log.txt");
    StartServices();
    analytics->WaitIdle();  // subscribed, and this run's own token delivered
    analytics->DeliverToken("secret-push-token-8f3a");
    analytics->DeliverPushMessage("velmora-studio", "New levels are out");
    analytics->WaitIdle();
    const std::string text = log.text();
    EXPECT_EQ(text.find("secret-push-token-8f3a"), std::string::npos);
    const auto lines = log.lines();
    // Two tokens arrived, this run's own and the one delivered above, and each leaves the same
    // line without its text.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Received a registration token"), 2);
    // The line names the sender only; the message's own text is not part of it.
    EXPECT_EQ(lines.back(), "Received a new message from: velmora-studio");
}

TEST_F(QNFATest, ALaterCopyDestroysItselfAndStartsNoSecondFetch) {
    InstallAnalytics();
    LogCapture log(folder / "log.txt");
    QNFA& first = StartServices();
    CreateObject("Copy").AddComponent<QNFA>();
    // The extra step, the wait and the second step give a second fetch time to show up in the log
    // before the lines are counted.
    engine->Step();
    analytics->WaitIdle();
    engine->Step();
    EXPECT_EQ(QNFA::instance.get(), &first);
    EXPECT_EQ(Scene::FindObjectsOfType<QNFA>().size(), 1u);
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Fetching data..."), 1);
}

}  // namespace
}  // namespace velmora
