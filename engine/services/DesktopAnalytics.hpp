#pragma once
// The analytics service of desktop builds, kept in local files of the data folder: events are
// appended as JSON lines to analytics.jsonl, remote values are read from remote_config.json, and
// push messages come only from the test hooks (plus one token per run). Every answer arrives on
// the service's own worker thread.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/Analytics.hpp"

namespace velmora {

struct AnalyticsSettings {
    std::filesystem::path folder{};  // empty: the user data folder
    std::chrono::milliseconds responseDelay{200};  // how long the "server" takes to answer a fetch
    int fetchesPerHour = 5;  // more fetches than this within an hour are throttled
    std::optional<DependencyStatus> dependencyStatus{};  // forces the check's answer
    bool deliverTokenOnSubscribe = true;  // a token handler receives this run's token once
};

class DesktopAnalytics final : public Analytics, public RemoteConfig, public PushMessaging {
public:
    explicit DesktopAnalytics(AnalyticsSettings settings = {});
    ~DesktopAnalytics() override;

    // Analytics
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
    using Analytics::LogEvent;
    void LogEvent(std::string_view name, const EventParameters& parameters) override;
    RemoteConfig& remoteConfig() override { return *this; }
    PushMessaging& messaging() override { return *this; }

    // RemoteConfig
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskState)> onDone) override;
    FetchInfo lastFetch() const override;
    bool Activate() override;
    std::optional<std::int64_t> GetLong(std::string_view key) const override;

    // PushMessaging
    void SetTokenReceivedHandler(std::function<void(const std::string& token)> handler) override;
    void SetMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) override;

    // Test hooks: deliver as if the push service had sent them (on the worker thread).
    void DeliverToken(std::string token);
    void DeliverPushMessage(std::string from, std::string body);

    std::filesystem::path eventsFile() const;
    std::filesystem::path remoteConfigFile() const;
    // Blocks until every pending answer has been delivered; for tests and tools.
    void WaitIdle();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace velmora
