#pragma once
// What the game needs from an analytics service: events, a dependency check, remote
// configuration and push messages. Every handler may be called on a thread other than the main
// thread; callers only record what they are told there and act on it from their own polling.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

// How a fetch task ended; what it fetched is told by RemoteConfig::lastFetch().
enum class FetchTaskState { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Error, Throttled, Other };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason failure = FetchFailureReason::None;
    std::chrono::system_clock::time_point throttledUntil{};  // when failure is Throttled
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Fetches the values afresh unless the last successful fetch is younger than `cacheExpiration`.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskState)> onDone) = 0;
    virtual FetchInfo lastFetch() const = 0;
    // Makes the last fetched values the ones read; false when there was nothing new to activate.
    virtual bool Activate() = 0;
    // The active value under `key` as a 64-bit integer; empty when the key is absent or its value is
    // not a whole number, so a caller keeps what it had rather than reading a made-up zero.
    virtual std::optional<std::int64_t> GetLong(std::string_view key) const = 0;
};

struct PushMessage {
    std::string from;
    std::string body;
};

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    // The token is the device's address for pushes: a secret, never to be logged.
    virtual void SetTokenReceivedHandler(std::function<void(const std::string& token)> handler) = 0;
    virtual void SetMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) = 0;
};

// One value sent with an event; its name follows the rule of event names.
struct EventParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};
using EventParameters = std::vector<EventParameter>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) = 0;
    // An event with no parameters.
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    // An event with its parameters; a parameter with a bad name is left out, the event still goes.
    virtual void LogEvent(std::string_view name, const EventParameters& parameters) = 0;
    virtual RemoteConfig& remoteConfig() = 0;
    virtual PushMessaging& messaging() = 0;
};

}  // namespace velmora
