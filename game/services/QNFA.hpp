#pragma once
// The analytics service: game events, the remote configuration that sets the interstitial
// interval, and push messages. The SDK answers on its own thread, where only log lines, SDK calls
// and flags happen; fetched values are applied in Update, on the main thread. A single instance
// that survives scene loads.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/services/Analytics.hpp"

namespace velmora {

class QNFA : public Component {
public:
    static inline Ref<QNFA> instance;

    DependencyStatus dependencyStatus() const { return listener_->dependencyStatus; }
    // A fetch succeeded and its values wait for the next Update.
    bool fetchDone() const { return listener_->fetchDone; }

    // Sent only while the player allows it (the ads and analytics answer of the consent card or the
    // settings); otherwise dropped without a word, the player's answer is not an error.
    void LogGameEvent(std::string_view gameEvent, const EventParameters& parameters = {});
    void FetchDataAsync();
    // Push handlers.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the SDK's notifications reach. Shared with the handlers given to the SDK, so a late
    // notification finds it even after this component is gone; it never touches game state.
    struct Listener : std::enable_shared_from_this<Listener> {
        Analytics* analytics = nullptr;  // valid while the SDK can still call us: it owns its threads
        std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
        std::atomic<bool> fetchDone{false};

        void OnDependenciesChecked(DependencyStatus status);
        void FetchDataAsync();
        void FetchComplete(FetchTaskState task);
        static void OnTokenReceived(const std::string& token);
        static void OnMessageReceived(const PushMessage& message);
    };

private:
    void GetData();

    bool duplicate_ = false;
    std::shared_ptr<Analytics> analytics_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

}  // namespace velmora
