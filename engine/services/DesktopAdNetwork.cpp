/*
 * Simulates an ad network on the desktop: loads finish after a delay, may find no ad, and end in
 * an overlay given to a presenter. A shared core holds the settings, the presenter and one worker;
 * each ad keeps its own state in a slot that the worker's tasks share. Initialize has to finish
 * before a Load is accepted, and a Show needs a finished, filled load. Load results are polled
 * through IsLoaded, while start-up, reward and close handlers run as worker tasks, not on the
 * thread that caused them.
 */
#include "engine/services/DesktopAdNetwork.hpp"

#include <mutex>
#include <random>
#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/services/ServiceWorker.hpp"

namespace velmora {

struct DesktopAdNetwork::Core {
    // A nonzero seed repeats the same sequence of fills from run to run; 0 takes a fresh seed from
    // the system.
    explicit Core(AdSettings s) : settings(s), rng(s.seed != 0 ? s.seed : std::random_device{}()) {}

    // Decides whether a load finds an ad: a rate of 0.25 fills about one in four. Rates at or
    // beyond 0 and 1 are settled without the generator, which also keeps out-of-range values away
    // from the distribution.
    bool DrawFill() {
        std::lock_guard lock(mutex);
        if (settings.fillRate >= 1) return true;
        if (settings.fillRate <= 0) return false;
        return std::bernoulli_distribution(settings.fillRate)(rng);
    }
    bool IsInitialized() const {
        std::lock_guard lock(mutex);
        return initialized;
    }
    // Without a presenter, a headless one that watches each ad to its end is created and kept, so
    // Show has somewhere to send its overlay. The returned copy keeps the presenter alive after
    // the lock is released, even if another is set meanwhile.
    std::shared_ptr<AdOverlayPresenter> Presenter() {
        std::lock_guard lock(mutex);
        if (!presenter) presenter = std::make_shared<HeadlessAdPresenter>(HeadlessAdPresenter::Mode::WatchToEnd);
        return presenter;
    }

    const AdSettings settings;
    // Guards the mutable fields below except the worker; the settings are const and are read
    // without it.
    mutable std::mutex mutex;
    std::mt19937 rng;
    bool initialized = false;
    std::optional<bool> secondNetworkConsent;
    std::shared_ptr<AdOverlayPresenter> presenter;
    // Last, so it is stopped before anything its tasks touch goes away.
    ServiceWorker worker{"ad network"};
};

namespace {

// The state of one ad object that the worker's tasks share with it.
struct AdSlot {
    AdKind kind;
    std::string unitId;
    std::mutex mutex;
    bool loading = false;
    bool loaded = false;
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;

    // Copies the chosen handler under the lock but calls it after release, because a handler may
    // call Load or SetHandlers on the same ad, and those take this non-recursive mutex.
    void Raise(std::function<void()> AdSlot::*handler) {
        std::function<void()> call;
        {
            std::lock_guard lock(mutex);
            call = this->*handler;
        }
        if (call) call();
    }
};

const char* KindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }

// What both kinds of ad do; the two interface classes below only name it.
class DesktopAd {
public:
    DesktopAd(std::shared_ptr<DesktopAdNetwork::Core> core, AdKind kind, std::string unitId)
        : core_(std::move(core)), slot_(std::make_shared<AdSlot>()) {
        // The kind is written only here, before any task shares the slot, so later reads need no
        // lock.
        slot_->kind = kind;
        slot_->unitId = std::move(unitId);
    }

    void SetHandlers(std::function<void()> onRewardEarned, std::function<void()> onClosed) {
        std::lock_guard lock(slot_->mutex);
        slot_->onRewardEarned = std::move(onRewardEarned);
        slot_->onClosed = std::move(onClosed);
    }

    void SetUnit(std::string_view unitId) {
        std::lock_guard lock(slot_->mutex);
        slot_->unitId = unitId;
    }

    void Load() {
        std::string unit;
        {
            std::lock_guard lock(slot_->mutex);
            unit = slot_->unitId;
            // A repeated request while one is pending or an ad is ready changes nothing.
            if (slot_->loading || slot_->loaded) return;
        }
        if (!core_->IsInitialized()) {
            Log::Warning("ad network: ", KindName(slot_->kind), " \"", unit, "\" requested before start-up finished; no ad");
            return;
        }
        // Drawn on the calling thread, so with a fixed seed the results follow the order of Load
        // calls rather than the worker's timing.
        const bool fill = core_->DrawFill();
        {
            std::lock_guard lock(slot_->mutex);
            slot_->loading = true;
        }
        // The task holds the slot, not this object, so the ad may be destroyed while its load is
        // pending. With no fill both flags end up false, and a later Load can try again.
        core_->worker.Post(
            [slot = slot_, fill] {
                std::string unitId;
                {
                    std::lock_guard lock(slot->mutex);
                    slot->loading = false;
                    slot->loaded = fill;
                    // Read again rather than captured, since SetUnit may have changed it during
                    // the delay.
                    unitId = slot->unitId;
                }
                if (!fill) Log::Info("ad network: no ", KindName(slot->kind), " to fill \"", unitId, "\"");
            },
            core_->settings.loadDelay);
    }

    bool IsLoaded() const {
        std::lock_guard lock(slot_->mutex);
        return slot_->loaded;
    }

    void Show() {
        {
            std::lock_guard lock(slot_->mutex);
            if (!slot_->loaded) {
                Log::Warning("ad network: ", KindName(slot_->kind), " \"", slot_->unitId, "\" is not loaded; nothing to show");
                return;
            }
            slot_->loaded = false;  // an ad is shown once
        }
        const AdKind kind = slot_->kind;
        const float countdown = kind == AdKind::Interstitial ? core_->settings.interstitialCloseDelay
                                                             : core_->settings.rewardedVideoLength;
        // The overlay may outlive the network inside a presenter, so it only holds it weakly.
        std::weak_ptr<DesktopAdNetwork::Core> weakCore = core_;
        // Passes an overlay event on to the worker, which then raises the slot's handler. If the
        // core is already gone, the event is dropped.
        auto deliver = [weakCore, slot = slot_](std::function<void()> AdSlot::*handler) {
            if (auto core = weakCore.lock()) core->worker.Post([slot, handler] { slot->Raise(handler); });
        };
        AdOverlay::Handlers handlers;
        if (kind == AdKind::RewardedVideo) handlers.onRewardEarned = [deliver] { deliver(&AdSlot::onRewardEarned); };
        handlers.onClosed = [deliver] { deliver(&AdSlot::onClosed); };
        // With the fallback presenter the whole ad plays inside this call: a 5-second video is
        // advanced by 5, posts its reward, then posts its close, before Show returns.
        core_->Presenter()->Present(std::make_shared<AdOverlay>(kind, countdown, std::move(handlers)));
    }

private:
    std::shared_ptr<DesktopAdNetwork::Core> core_;
    std::shared_ptr<AdSlot> slot_;
};

class DesktopInterstitial final : public InterstitialAd {
public:
    DesktopInterstitial(std::shared_ptr<DesktopAdNetwork::Core> core, std::string unitId)
        : ad_(std::move(core), AdKind::Interstitial, std::move(unitId)) {}
    void SetClosedHandler(std::function<void()> onClosed) override { ad_.SetHandlers(nullptr, std::move(onClosed)); }
    void Load() override { ad_.Load(); }
    bool IsLoaded() const override { return ad_.IsLoaded(); }
    void Show() override { ad_.Show(); }

private:
    DesktopAd ad_;
};

class DesktopRewardedVideo final : public RewardedVideo {
public:
    explicit DesktopRewardedVideo(std::shared_ptr<DesktopAdNetwork::Core> core)
        : ad_(std::move(core), AdKind::RewardedVideo, "") {}
    void SetHandlers(Handlers handlers) override {
        ad_.SetHandlers(std::move(handlers.onRewardEarned), std::move(handlers.onClosed));
    }
    void Load(std::string_view adUnitId) override {
        // An ad that is already loaded keeps the unit it was loaded for, as the Load below will
        // then do nothing.
        if (!ad_.IsLoaded()) ad_.SetUnit(adUnitId);
        ad_.Load();
    }
    bool IsLoaded() const override { return ad_.IsLoaded(); }
    void Show() override { ad_.Show(); }

private:
    DesktopAd ad_;
};

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(AdSettings settings, std::shared_ptr<AdOverlayPresenter> presenter)
    : core_(std::make_shared<Core>(settings)), rewarded_(std::make_unique<DesktopRewardedVideo>(core_)) {
    core_->presenter = std::move(presenter);
}

DesktopAdNetwork::~DesktopAdNetwork() = default;

// Applies from the next Show; an overlay already handed over stays with its old presenter. Null
// brings back the headless fallback.
void DesktopAdNetwork::SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter) {
    std::lock_guard lock(core_->mutex);
    core_->presenter = std::move(presenter);
}

void DesktopAdNetwork::Initialize(std::function<void()> onComplete) {
    Core* core = core_.get();  // the worker's tasks never outlive the core that owns it
    core_->worker.Post(
        [core, onComplete = std::move(onComplete)] {
            {
                // The flag is set before onComplete so that the handler can already call Load, and
                // the lock is released first because Load takes it to read the flag.
                std::lock_guard lock(core->mutex);
                core->initialized = true;
            }
            if (onComplete) onComplete();
        },
        core_->settings.loadDelay);
}

void DesktopAdNetwork::InitializeSecondNetwork(bool userConsent) {
    SetSecondNetworkConsent(userConsent);
    Log::Info("ad network: second network started, personalised ads ", userConsent ? "allowed" : "not allowed");
}

// Only records the answer. Until the first call the stored value is empty, which keeps "never
// told" apart from a refusal.
void DesktopAdNetwork::SetSecondNetworkConsent(bool userConsent) {
    std::lock_guard lock(core_->mutex);
    core_->secondNetworkConsent = userConsent;
}

std::unique_ptr<InterstitialAd> DesktopAdNetwork::CreateInterstitial(std::string adUnitId) {
    // The new ad shares ownership of the core, so the core and its worker last as long as the ad
    // does, even after the network object is destroyed.
    return std::make_unique<DesktopInterstitial>(core_, std::move(adUnitId));
}

RewardedVideo& DesktopAdNetwork::rewardedVideo() { return *rewarded_; }

bool DesktopAdNetwork::initialized() const { return core_->IsInitialized(); }

std::optional<bool> DesktopAdNetwork::secondNetworkConsent() const {
    std::lock_guard lock(core_->mutex);
    return core_->secondNetworkConsent;
}

void DesktopAdNetwork::WaitIdle() { core_->worker.WaitIdle(); }

}  // namespace velmora
