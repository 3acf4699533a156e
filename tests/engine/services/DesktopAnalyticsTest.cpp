/*
 * Checks the desktop analytics against real files in a folder made for the test. Logging, fetching
 * and push delivery are finished in the background, so a test calls WaitIdle before it looks at a
 * file or at what a callback stored. Remote values take three steps: the config file is written, a
 * fetch reads it, and Activate makes the fetched values visible to GetLong. Callbacks run off the
 * test's thread, so what they write is atomic or guarded by a mutex.
 */
#include "engine/services/DesktopAnalytics.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Paths.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DesktopAnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process's own data folder: other test programs run the same test names meanwhile.
        folder = Paths::UserDataDir() /
                 ("velmora-analytics-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The object goes before its folder, so that it can't still be writing there.
        analytics.reset();
        fs::remove_all(folder);
    }
    // Folder and delay are set here whatever the caller passes. A second call destroys the
    // previous object, so references from an earlier call must not be used again.
    DesktopAnalytics& Make(AnalyticsSettings settings = {}) {
        settings.folder = folder;
        settings.responseDelay = 1ms;
        analytics = std::make_unique<DesktopAnalytics>(settings);
        return *analytics;
    }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a fetch can read it. Older content is replaced.
    void WriteConfig(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }

    // Fetches and waits for the answer.
    FetchTaskState FetchNow(std::chrono::seconds cacheExpiration = 0s) {
        std::optional<FetchTaskState> result;
        std::mutex m;
        analytics->Fetch(cacheExpiration, [&](FetchTaskState state) {
            std::lock_guard lock(m);
            result = state;
        });
        // The callback refers to the locals above, so it must have run before this returns. The
        // lock is taken afterwards: holding it while waiting would block the callback that is
        // being waited for.
        analytics->WaitIdle();
        std::lock_guard lock(m);
        EXPECT_TRUE(result.has_value());
        // Canceled stands for no answer, which no test here expects.
        return result.value_or(FetchTaskState::Canceled);
    }

    fs::path folder;
    std::unique_ptr<DesktopAnalytics> analytics;
};

TEST_F(DesktopAnalyticsTest, EventsAreAppendedAsJsonLinesAndBadNamesAreDropped) {
    DesktopAnalytics& a = Make();
    a.LogEvent("level_start");
    a.LogEvent("");
    a.LogEvent("2fast");
    a.LogEvent("has space");
    a.LogEvent(std::string(41, 'a'));
    a.LogEvent("level_win_3");
    a.WaitIdle();
    EXPECT_EQ(a.eventsFile(), folder / "analytics.jsonl");

    std::ifstream in(a.eventsFile());
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a bad line gives a discarded value, which the object check catches.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        ASSERT_TRUE(entry["time"].is_string()) << line;
        EXPECT_EQ(entry["time"].get<std::string>().back(), 'Z') << "UTC";
        names.push_back(entry["event"].get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_win_3"}));
}

TEST_F(DesktopAnalyticsTest, ParametersTravelWithTheEventAndABadNameIsLeftOut) {
    DesktopAnalytics& a = Make();
    // The event stays and loses just the parameter with the space in its name. The byte 0xff is
    // never valid in UTF-8, and the JSON library by default throws when it writes such text, so
    // the logger has to deal with it.
    a.LogEvent("level_lose", {{"level", std::int64_t{4}},
                              {"reason", std::string("lava")},
                              {"time", 8.25},
                              {"has space", std::string("dropped")},
                              {"note", std::string("bad \xff byte")}});
    a.WaitIdle();
    std::ifstream in(a.eventsFile());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(entry.is_object()) << line;
    EXPECT_EQ(entry["event"], "level_lose");
    EXPECT_EQ(entry["params"]["level"], 4);
    EXPECT_EQ(entry["params"]["reason"], "lava");
    // 8.25 is exact in binary, so comparing for equality works.
    EXPECT_EQ(entry["params"]["time"], 8.25);
    EXPECT_FALSE(entry["params"].contains("has space"));
    EXPECT_TRUE(entry["params"]["note"].is_string()) << "a broken byte is replaced, the line still parses";
}

TEST_F(DesktopAnalyticsTest, DefaultFolderIsTheUserDataFolder) {
    // Built without Make, which would set a folder.
    DesktopAnalytics a(AnalyticsSettings{.responseDelay = 1ms});
    EXPECT_EQ(a.eventsFile(), Paths::UserDataDir() / "analytics.jsonl");
    EXPECT_EQ(a.remoteConfigFile(), Paths::UserDataDir() / "remote_config.json");
}

TEST_F(DesktopAnalyticsTest, DependencyCheckAnswersOnTheWorkerThread) {
    struct Case {
        std::optional<DependencyStatus> forced;
        DependencyStatus expected;
    };
    for (const Case& c : {Case{std::nullopt, DependencyStatus::Available},
                          Case{DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableDisabled}}) {
        DesktopAnalytics& a = Make(AnalyticsSettings{.dependencyStatus = c.forced});
        // Starts at a status that neither case expects, so a callback that never ran fails the
        // check.
        std::atomic<DependencyStatus> answer{DependencyStatus::UnavailableOther};
        std::atomic<bool> onMain{false};
        const auto main = std::this_thread::get_id();
        a.CheckAndFixDependencies([&](DependencyStatus status) {
            answer = status;
            onMain = std::this_thread::get_id() == main;
        });
        a.WaitIdle();
        EXPECT_EQ(answer, c.expected);
        EXPECT_FALSE(onMain);
    }
}

TEST_F(DesktopAnalyticsTest, FetchedValuesAreReadOnlyOnceActivated) {
    WriteConfig(R"({"game_time_show_ad": 30})");
    DesktopAnalytics& a = Make();
    EXPECT_EQ(FetchNow(), FetchTaskState::Completed);
    EXPECT_EQ(a.lastFetch().status, LastFetchStatus::Success);
    EXPECT_FALSE(a.GetLong("game_time_show_ad").has_value()) << "not activated yet";
    EXPECT_TRUE(a.Activate());
    EXPECT_EQ(a.GetLong("game_time_show_ad"), 30);
    EXPECT_FALSE(a.Activate()) << "nothing new";
}

TEST_F(DesktopAnalyticsTest, ValuesReadAsWholeNumbersOrNotAtAll) {
    WriteConfig(R"({"int": 30, "zero": 0, "negative": -5, "float_whole": 20.0, "float": 2.5,
                    "text": "15", "words": "soon", "flag": true, "big": 18446744073709551615,
                    "huge_float": 1e30})");
    DesktopAnalytics& a = Make();
    FetchNow();
    a.Activate();
    // A whole number counts even when written as 20.0 or as the text "15", but 2.5 isn't rounded
    // and true isn't read as 1. The two large values don't fit 64 signed bits:
    // 18446744073709551615 is 2^64 - 1, about twice the maximum.
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases = {
        {"int", 30},          {"zero", 0},           {"negative", -5},       {"float_whole", 20},
        {"float", std::nullopt}, {"text", 15},       {"words", std::nullopt}, {"flag", std::nullopt},
        {"big", std::nullopt}, {"huge_float", std::nullopt}, {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(a.GetLong(key), expected) << key;
}

TEST_F(DesktopAnalyticsTest, NoConfigFileIsASuccessfulFetchWithNoValues) {
    DesktopAnalytics& a = Make();
    EXPECT_EQ(FetchNow(), FetchTaskState::Completed);
    EXPECT_EQ(a.lastFetch().status, LastFetchStatus::Success);
    // An empty set is still a new one, so activating it succeeds.
    EXPECT_TRUE(a.Activate());
    EXPECT_FALSE(a.GetLong("game_time_show_ad").has_value());
}

TEST_F(DesktopAnalyticsTest, BrokenConfigFileFailsTheFetchWithAnError) {
    // The brackets balance, so this text is refused for its depth of 100000, not its grammar. The
    // others are cut off, not an object, and a number beyond the range of a double.
    const std::string deep = "{\"game_time_show_ad\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {std::string("{\"game_time_show_ad\": "), std::string("[30]"),
                                    std::string("{\"game_time_show_ad\": 1e400}"), deep}) {
        // Shortened, since the deep text is over 200000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        WriteConfig(text);
        DesktopAnalytics& a = Make();
        EXPECT_EQ(FetchNow(), FetchTaskState::Faulted);
        EXPECT_EQ(a.lastFetch().status, LastFetchStatus::Failure);
        EXPECT_EQ(a.lastFetch().failure, FetchFailureReason::Error);
        EXPECT_FALSE(a.Activate());
    }
}

TEST_F(DesktopAnalyticsTest, TooManyFetchesInAnHourAreThrottledForTheRestOfIt) {
    WriteConfig(R"({"game_time_show_ad": 30})");
    DesktopAnalytics& a = Make(AnalyticsSettings{.fetchesPerHour = 1});
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(FetchNow(), FetchTaskState::Completed);
    a.Activate();
    // The default expiry of zero keeps the cache from answering, so this is a second real fetch
    // against a limit of one.
    EXPECT_EQ(FetchNow(), FetchTaskState::Faulted);
    const FetchInfo info = a.lastFetch();
    EXPECT_EQ(info.status, LastFetchStatus::Failure);
    EXPECT_EQ(info.failure, FetchFailureReason::Throttled);
    // The exact moment isn't known, so it is bracketed by clock readings from before the first
    // fetch and after the second.
    EXPECT_GE(info.throttledUntil, before + 1h);
    EXPECT_LE(info.throttledUntil, std::chrono::system_clock::now() + 1h);
    EXPECT_EQ(a.GetLong("game_time_show_ad"), 30) << "active values stay";
}

TEST_F(DesktopAnalyticsTest, AFetchWithinTheCacheExpiryServesTheCachedValues) {
    WriteConfig(R"({"game_time_show_ad": 30})");
    DesktopAnalytics& a = Make();
    FetchNow();
    a.Activate();
    WriteConfig(R"({"game_time_show_ad": 10})");
    // The file already says 10, but the values fetched a moment ago are younger than an hour, so
    // nothing new arrives to activate. An expiry of zero then makes the fetch read the file.
    EXPECT_EQ(FetchNow(1h), FetchTaskState::Completed);
    EXPECT_FALSE(a.Activate()) << "served from the cache";
    EXPECT_EQ(FetchNow(0s), FetchTaskState::Completed);
    EXPECT_TRUE(a.Activate());
    EXPECT_EQ(a.GetLong("game_time_show_ad"), 10);
}

TEST_F(DesktopAnalyticsTest, PushTokenComesOnceOnSubscribeAndMessagesFromTheTestHook) {
    DesktopAnalytics& a = Make();
    std::mutex m;
    std::vector<std::string> tokens;
    std::vector<std::string> messages;
    std::atomic<bool> onMain{false};
    const auto main = std::this_thread::get_id();
    a.messaging().SetTokenReceivedHandler([&](const std::string& token) {
        std::lock_guard lock(m);
        tokens.push_back(token);
        // Keeps an earlier true, so one call on the test's thread is enough to fail.
        onMain = onMain || std::this_thread::get_id() == main;
    });
    a.messaging().SetMessageReceivedHandler([&](const PushMessage& message) {
        std::lock_guard lock(m);
        messages.push_back(message.from + ":" + message.body);
        onMain = onMain || std::this_thread::get_id() == main;
    });
    // Lets the first handler receive the token before it is replaced. The second handler must not
    // get that token again, just the "t2" delivered below.
    a.WaitIdle();
    a.messaging().SetTokenReceivedHandler([&](const std::string& token) {
        std::lock_guard lock(m);
        tokens.push_back("again:" + token);
    });
    a.DeliverPushMessage("studio", "new levels");
    a.DeliverToken("t2");
    a.WaitIdle();
    // Taken after the wait, because the handlers need the same mutex to finish.
    std::lock_guard lock(m);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), 32u) << "this run's own token, once";
    EXPECT_EQ(tokens[1], "again:t2");
    EXPECT_EQ(messages, (std::vector<std::string>{"studio:new levels"}));
    EXPECT_FALSE(onMain);
}

}  // namespace
}  // namespace velmora
