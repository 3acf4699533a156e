/*
 * Keeps analytics on the local disk: logged events become JSON lines, remote values come from a
 * JSON file, and push messages are raised through the object's own delivery methods. Calls do
 * their quick part on the caller's thread and post the rest, with its handler, to the one worker
 * in State. A mutex in State guards the fetch results, the active values and the push handlers.
 * Remote values pass through two stages: a fetch leaves them in `fetched`, and Activate moves them
 * to `active`, where GetLong looks. A caller therefore fetches, waits for the answer, activates
 * and then reads.
 */
#include "engine/services/DesktopAnalytics.hpp"

#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/DataReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/services/RemoteValues.hpp"
#include "engine/services/ServiceWorker.hpp"

namespace velmora {

namespace fs = std::filesystem;
using nlohmann::json;

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::UnavailableDisabled: return "unavailable (disabled)";
        case DependencyStatus::UnavailableMissing: return "unavailable (missing)";
        case DependencyStatus::UnavailableOther: return "unavailable";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

namespace {

constexpr const char* kEventsFile = "analytics.jsonl";
constexpr const char* kRemoteConfigFile = "remote_config.json";
constexpr std::size_t kMaxEventNameLength = 40;

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(when);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when - seconds).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    // Fills our own tm instead of the static one gmtime shares, so threads logging at the same
    // time don't overwrite each other.
    gmtime_r(&t, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    // Appends the milliseconds after the 19 characters strftime wrote, padded to three digits: 7
    // ms past 12:30:45 ends in "12:30:45.007Z".
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

// Names as analytics back ends accept them: a letter, then letters, digits or '_', 40 at most.
bool IsValidEventName(std::string_view name) {
    if (name.empty() || name.size() > kMaxEventNameLength) return false;
    // Plain ASCII ranges rather than isalpha, so the answer doesn't depend on the locale and bytes
    // of multi-byte UTF-8 characters are refused.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name.front())) return false;
    for (char c : name) {
        if (!letter(c) && !digit(c) && c != '_') return false;
    }
    return true;
}

std::string RandomToken() {
    std::random_device device;
    std::string token;
    constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += hex[device() % 16];
    return token;
}

struct FetchedValues {
    json values = json::object();
    std::string error;  // empty when the file was usable
};

// A missing file is a configuration with no values; a broken one is a failed fetch.
FetchedValues ReadRemoteValuesFile(const fs::path& file) {
    FetchedValues result;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone goes on to be read
    // rather than passing for a missing file.
    if (!fs::exists(fs::symlink_status(file, ec))) return result;
    const std::optional<std::string> text = ReadDataFileText(file, result.error);
    if (!text) return result;
    if (std::optional<json> parsed = ReadRemoteValues(*text, file.string(), result.error)) result.values = std::move(*parsed);
    return result;
}

}  // namespace

// Everything the worker's tasks need, kept at one address so they can hold a plain pointer to it.
// `settings`, `folder` and `runToken` are const and are read without the mutex.
struct DesktopAnalytics::State {
    // `folder` tests the member `settings`, not `s`, which has been moved from by then. This
    // relies on `settings` being declared before `folder`.
    explicit State(AnalyticsSettings s)
        : settings(std::move(s)), folder(settings.folder.empty() ? Paths::UserDataDir() : settings.folder) {}

    // Calls a copy of the handler with the mutex released, so the handler can replace itself or
    // call other locking methods without deadlock. Pass the State member itself, because it must
    // be read under the lock. With no handler set, the message is dropped.
    template <typename Handler, typename... Args> void Raise(const Handler& handler, const Args&... args) {
        Handler call;
        {
            std::lock_guard lock(mutex);
            call = handler;
        }
        if (call) call(args...);
    }

    void RunFetch(std::chrono::seconds cacheExpiration, const std::function<void(FetchTaskState)>& onDone);

    const AnalyticsSettings settings;
    const fs::path folder;
    mutable std::mutex mutex;
    FetchInfo info;
    std::optional<json> fetched;  // fetched, not yet activated
    json active = json::object();
    std::optional<std::chrono::system_clock::time_point> lastSuccess;
    std::deque<std::chrono::system_clock::time_point> recentFetches;
    std::function<void(const std::string&)> onToken;
    std::function<void(const PushMessage&)> onMessage;
    const std::string runToken = RandomToken();
    bool tokenDelivered = false;
    // Touched only by tasks on the worker, hence not under the mutex.
    bool reportedEventsFileError = false;
    // Last, so it is stopped before anything its tasks touch goes away.
    ServiceWorker worker{"analytics"};
};

// Answers one fetch on the worker: from the cache, with a throttling failure, or by reading the
// file. `info` is always updated before `onDone` runs, so the handler can call lastFetch() for the
// details.
void DesktopAnalytics::State::RunFetch(std::chrono::seconds cacheExpiration,
                                       const std::function<void(FetchTaskState)>& onDone) {
    auto finish = [&](FetchTaskState state) {
        if (onDone) onDone(state);
    };
    const auto now = std::chrono::system_clock::now();
    LastFetchStatus answered = LastFetchStatus::Pending;  // Pending: go and read the file
    {
        std::lock_guard lock(mutex);
        // A cached answer leaves `fetched` alone and doesn't count towards the hourly limit. With
        // an expiration of zero, a success at or before `now` is never fresh enough.
        if (lastSuccess && now - *lastSuccess < cacheExpiration) {
            info = {LastFetchStatus::Success, FetchFailureReason::None, {}};
            answered = LastFetchStatus::Success;
        } else {
            while (!recentFetches.empty() && now - recentFetches.front() >= std::chrono::hours(1)) recentFetches.pop_front();
            if (static_cast<int>(recentFetches.size()) >= settings.fetchesPerHour) {
                // The list is empty here only when the limit is zero or less; the hour then counts
                // from now. Otherwise the oldest fetch decides: with a limit of 5 and fetches at
                // 10:00, 10:05, 10:10, 10:15 and 10:20, one at 10:30 is throttled until 11:00.
                const auto windowStart = recentFetches.empty() ? now : recentFetches.front();
                info = {LastFetchStatus::Failure, FetchFailureReason::Throttled, windowStart + std::chrono::hours(1)};
                answered = LastFetchStatus::Failure;
            } else {
                // Counted before the file is read, so a failed read uses up part of the limit too.
                recentFetches.push_back(now);
            }
        }
    }
    if (answered == LastFetchStatus::Success) return finish(FetchTaskState::Completed);
    if (answered == LastFetchStatus::Failure) return finish(FetchTaskState::Faulted);

    FetchedValues read = ReadRemoteValuesFile(folder / kRemoteConfigFile);
    if (!read.error.empty()) Log::Error(read.error);
    {
        std::lock_guard lock(mutex);
        // A failed read keeps the earlier `fetched` and `lastSuccess`, so values waiting for
        // activation survive it.
        if (read.error.empty()) {
            fetched = std::move(read.values);
            lastSuccess = now;
            info = {LastFetchStatus::Success, FetchFailureReason::None, {}};
        } else {
            info = {LastFetchStatus::Failure, FetchFailureReason::Error, {}};
        }
    }
    finish(read.error.empty() ? FetchTaskState::Completed : FetchTaskState::Faulted);
}

DesktopAnalytics::DesktopAnalytics(AnalyticsSettings settings) : state_(std::make_unique<State>(std::move(settings))) {}

// The worker stops first: a task still running may call back into this object.
DesktopAnalytics::~DesktopAnalytics() { state_->worker.Stop(); }

fs::path DesktopAnalytics::eventsFile() const { return state_->folder / kEventsFile; }
fs::path DesktopAnalytics::remoteConfigFile() const { return state_->folder / kRemoteConfigFile; }

void DesktopAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
    State* state = state_.get();  // the worker's tasks never outlive the state that owns it
    state->worker.Post([state, onDone = std::move(onDone)] {
        DependencyStatus status = DependencyStatus::Available;
        if (state->settings.dependencyStatus) {
            status = *state->settings.dependencyStatus;
        } else {
            // create_directories reports no error when the folder already exists, so `ec` is set
            // only if it can't be made. A forced status skips this step.
            std::error_code ec;
            fs::create_directories(state->folder, ec);
            if (ec) status = DependencyStatus::UnavailableMissing;
        }
        if (onDone) onDone(status);
    });
}

void DesktopAnalytics::LogEvent(std::string_view name, const EventParameters& parameters) {
    if (!IsValidEventName(name)) {
        Log::Warning("analytics: event \"", name,
                     "\" dropped: a name is a letter, then letters, digits or '_', 40 characters at most");
        return;
    }
    // Stamped and serialized on the caller's thread: the time is that of the event, not of the
    // write, and `name` need not outlive the call.
    json entry{{"time", UtcTimestamp(std::chrono::system_clock::now())}, {"event", name}};
    if (!parameters.empty()) {
        json values = json::object();
        for (const EventParameter& parameter : parameters) {
            if (!IsValidEventName(parameter.name)) {
                Log::Warning("analytics: parameter \"", parameter.name, "\" of event ", name, " left out: not a valid name");
                continue;
            }
            // Each value keeps its own JSON type: the integer 5 is written as 5, the string "5" in
            // quotes. If two parameters share a name, the later one wins.
            std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
        }
        entry["params"] = std::move(values);
    }
    // A string that is not UTF-8 is written with replacement characters rather than thrown on.
    std::string line = entry.dump(-1, ' ', false, json::error_handler_t::replace);
    State* state = state_.get();
    state->worker.Post([state, line = std::move(line)] {
        std::error_code ec;
        fs::create_directories(state->folder, ec);
        const fs::path file = state->folder / kEventsFile;
        std::ofstream out(file, std::ios::app);
        out << line << '\n';
        // Pushes the buffered line out now, so a failed write shows in the stream state tested
        // next.
        out.flush();
        if (!out && !state->reportedEventsFileError) {
            state->reportedEventsFileError = true;  // once, not for every event
            Log::Error("analytics: cannot write ", file.string());
        }
    });
}

void DesktopAnalytics::Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskState)> onDone) {
    {
        std::lock_guard lock(state_->mutex);
        // Set before the task is posted, so lastFetch() doesn't show the previous result while
        // this fetch waits out its delay.
        state_->info.status = LastFetchStatus::Pending;
        state_->info.failure = FetchFailureReason::None;
    }
    State* state = state_.get();
    state->worker.Post([state, cacheExpiration, onDone = std::move(onDone)] { state->RunFetch(cacheExpiration, onDone); },
                       state->settings.responseDelay);
}

FetchInfo DesktopAnalytics::lastFetch() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

bool DesktopAnalytics::Activate() {
    std::lock_guard lock(state_->mutex);
    if (!state_->fetched) return false;
    state_->active = std::move(*state_->fetched);
    // Moving out of the optional's value doesn't empty it; without the reset, a second Activate
    // would put a moved-from value in place.
    state_->fetched.reset();
    return true;
}

std::optional<std::int64_t> DesktopAnalytics::GetLong(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->active.find(key);
    if (found == state_->active.end()) return std::nullopt;
    auto value = RemoteValueAsLong(*found);
    if (!value) Log::Warning(remoteConfigFile().string(), ": \"", key, "\" is not a whole number; ignored");
    return value;
}

void DesktopAnalytics::SetTokenReceivedHandler(std::function<void(const std::string& token)> handler) {
    bool deliver = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->onToken = std::move(handler);
        // Setting an empty handler doesn't use up the run's one automatic token; the next real
        // handler still gets it. The flag is set under the same lock, so two subscribers can't
        // both trigger a delivery.
        deliver = state_->onToken && state_->settings.deliverTokenOnSubscribe && !state_->tokenDelivered;
        if (deliver) state_->tokenDelivered = true;
    }
    if (deliver) DeliverToken(state_->runToken);
}

void DesktopAnalytics::SetMessageReceivedHandler(std::function<void(const PushMessage& message)> handler) {
    std::lock_guard lock(state_->mutex);
    state_->onMessage = std::move(handler);
}

void DesktopAnalytics::DeliverToken(std::string token) {
    State* state = state_.get();
    // The handler is looked up when the task runs, so one set after this call but before then
    // receives the token.
    state->worker.Post([state, token = std::move(token)] { state->Raise(state->onToken, token); });
}

void DesktopAnalytics::DeliverPushMessage(std::string from, std::string body) {
    State* state = state_.get();
    state->worker.Post([state, message = PushMessage{std::move(from), std::move(body)}] {
        state->Raise(state->onMessage, message);
    });
}

void DesktopAnalytics::WaitIdle() { state_->worker.WaitIdle(); }

}  // namespace velmora
