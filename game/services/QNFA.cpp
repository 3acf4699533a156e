/*
 * Sends game events and carries the interstitial interval from the remote configuration into
 * QNAD's stored setting. Start has the SDK check its dependencies; once they are available, the
 * listener starts a fetch and installs the push handlers. A successful fetch activates the values
 * and raises fetchDone, which Update clears before GetData writes the setting on the main thread.
 * The SDK's callbacks hold the shared listener, not the component.
 */
#include "game/services/QNFA.hpp"
#include "game/services/ServiceInstance.hpp"

#include <chrono>
#include <ctime>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/services/QNAD.hpp"

namespace velmora {

namespace {

constexpr const char* kTimeShowAdRemoteKey = "game_time_show_ad";

// The epoch, for example, gives "1970-01-01 00:00:00 UTC": 23 characters and a terminator, within
// the 32 of the buffer. gmtime_r fills the local struct instead of a shared static one, which
// matters because FetchComplete calls this on the SDK's thread.
std::string FormatUtc(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return buffer;
}

}  // namespace

void QNFA::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNFA::Start() {
    if (duplicate_) return;
    analytics_ = PlatformServices::analytics();
    if (!analytics_) {
        Log::Warning("No analytics service is installed: events are dropped and remote values keep their stored ones");
        return;
    }
    // Set before the check begins, because its callback may come at once on another thread and
    // OnDependenciesChecked goes straight to this pointer.
    listener_->analytics = analytics_.get();
    analytics_->CheckAndFixDependencies(
        [listener = listener_](DependencyStatus status) { listener->OnDependenciesChecked(status); });
}

void QNFA::Update() {
    if (duplicate_) return;
    // The exchange reads and clears in one step, so a fetch that ends while GetData runs raises
    // the flag again and is picked up by the next Update.
    if (listener_->fetchDone.exchange(false)) GetData();
}

void QNFA::OnDestroy() {
    // A duplicate stops here and leaves the push handlers of the instance in use alone.
    if (instance.get() != this) return;
    instance.reset();
    if (analytics_) {
        analytics_->messaging().SetTokenReceivedHandler(nullptr);
        analytics_->messaging().SetMessageReceivedHandler(nullptr);
    }
}

void QNFA::LogGameEvent(std::string_view gameEvent, const EventParameters& parameters) {
    // Consent is read from the store for each event, so a changed answer takes effect with the
    // next one.
    if (analytics_ && QNAD::ConsentGranted()) analytics_->LogEvent(gameEvent, parameters);
}

void QNFA::FetchDataAsync() {
    if (analytics_) listener_->FetchDataAsync();
}

void QNFA::OnTokenReceived(const std::string& token) { Listener::OnTokenReceived(token); }
void QNFA::OnMessageReceived(const PushMessage& message) { Listener::OnMessageReceived(message); }

// The stored value also serves the next launches until a newer fetch succeeds. A missing or
// malformed value leaves the interval as it was rather than dropping it to 0, which would
// show an interstitial at every chance.
void QNFA::GetData() {
    const std::optional<std::int64_t> seconds = analytics_ ? analytics_->remoteConfig().GetLong(kTimeShowAdRemoteKey)
                                                           : std::nullopt;
    if (!seconds) {
        Log::Info("Remote value ", kTimeShowAdRemoteKey, " not set; keeping ", QNAD::TimeShowAds(), " s between ads");
        return;
    }
    // A fetched 30 is stored as 30.0 and replaces the default 45; ShowInterstitial reads it on its
    // next call.
    QNAD::SetTimeShowAds(static_cast<float>(*seconds));
}

void QNFA::Listener::OnDependenciesChecked(DependencyStatus status) {
    dependencyStatus = status;
    // On any other status no fetch starts from here and no push handlers are installed, so the
    // stored interval stays in force.
    if (status != DependencyStatus::Available) {
        Log::Error("Could not resolve all analytics dependencies: ", ToString(status));
        return;
    }
    FetchDataAsync();
    PushMessaging& messaging = analytics->messaging();
    messaging.SetTokenReceivedHandler([](const std::string& token) { OnTokenReceived(token); });
    messaging.SetMessageReceivedHandler([](const PushMessage& message) { OnMessageReceived(message); });
}

// The callback's shared pointer keeps the listener alive until the fetch answers. shared_from_this
// needs an owning shared_ptr, which listener_ provides.
void QNFA::Listener::FetchDataAsync() {
    Log::Info("Fetching data...");
    // A cache expiry of zero: always from the server.
    analytics->remoteConfig().Fetch(std::chrono::seconds(0),
                                    [self = shared_from_this()](FetchTaskState task) { self->FetchComplete(task); });
}

void QNFA::Listener::FetchComplete(FetchTaskState task) {
    // The task's state is only logged. What happens next depends on lastFetch below, whichever
    // state was reported.
    switch (task) {
        case FetchTaskState::Canceled: Log::Info("Fetch canceled."); break;
        case FetchTaskState::Faulted: Log::Info("Fetch encountered an error."); break;
        case FetchTaskState::Completed: Log::Info("Fetch completed successfully!"); break;
    }
    RemoteConfig& config = analytics->remoteConfig();
    const FetchInfo info = config.lastFetch();
    switch (info.status) {
        case LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); return;
        case LastFetchStatus::Success:
            // Activation comes before the flag: Update may see the flag at once on the main thread
            // and read the value.
            config.Activate();
            fetchDone = true;
            Log::Info("Call fetch done");
            return;
        case LastFetchStatus::Failure:
            switch (info.failure) {
                case FetchFailureReason::Throttled: Log::Info("Fetch throttled until ", FormatUtc(info.throttledUntil)); return;
                case FetchFailureReason::Error: Log::Info("Fetch failed for unknown reason"); return;
                case FetchFailureReason::None:
                case FetchFailureReason::Other: return;
            }
    }
}

void QNFA::Listener::OnTokenReceived(const std::string& /*token*/) {
    // The token addresses this device: a secret, so only its arrival is logged.
    Log::Info("Received a registration token");
}

void QNFA::Listener::OnMessageReceived(const PushMessage& message) {
    Log::Info("Received a new message from: ", message.from);
}

}  // namespace velmora
