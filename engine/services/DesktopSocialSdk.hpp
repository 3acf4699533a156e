#pragma once
// The social SDK of desktop builds: starts on its worker thread when it has an application id,
// counts activations, and covers or uncovers the game only when a test says so.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "engine/services/ServiceWorker.hpp"
#include "engine/services/SocialSdk.hpp"

namespace velmora {

struct SocialSettings {
    std::string appId = "velmora-desktop";  // empty: start-up fails
    std::string clientToken = "desktop";
};

class DesktopSocialSdk final : public SocialSdk {
public:
    explicit DesktopSocialSdk(SocialSettings settings = {}) : settings_(std::move(settings)) {}
    ~DesktopSocialSdk() override { worker_.Stop(); }

    bool IsInitialized() const override { return initialized_; }
    void Init(std::string locale, std::function<void(bool shown)> onHideUnity, std::function<void()> onInitComplete) override;
    void ActivateApp() override { ++activations_; }

    int activations() const { return activations_; }
    std::string locale() const;
    // Test hook: the SDK's interface covers (false) or uncovers (true) the game, on the worker.
    void DeliverHide(bool shown);
    void WaitIdle() { worker_.WaitIdle(); }

private:
    const SocialSettings settings_;
    std::atomic<bool> initialized_{false};
    std::atomic<int> activations_{0};
    mutable std::mutex mutex_;
    std::string locale_;
    std::function<void(bool)> onHide_;
    ServiceWorker worker_{"social sdk"};  // last: stopped before what its tasks touch goes away
};

}  // namespace velmora
