#pragma once
// The advertising service: interstitials between screens, paced so the player sees at most one
// every TimeShowAds seconds, and rewarded videos that pay only when watched to the end. The SDK's
// notifications arrive on its own thread and only raise flags; the game's callbacks run from the
// dispatch in FixedUpdate (in Update while the game is paused), on the main thread. An ad on
// screen holds the game paused ("ad"). A single instance that survives scene loads.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class AdNetwork;
class InterstitialAd;
class RewardedVideo;

class QNAD : public Component {
public:
    static inline Ref<QNAD> instance;

    QNAD();
    ~QNAD() override;  // defined where the interstitial's type is complete

    // Ad unit ids of the advertising account.
    std::string interstitialID = "velmora-desktop-interstitial";
    std::string rewardedID = "velmora-desktop-rewarded";

    // Game clock (scaled seconds) of the last interstitial shown; 0 at launch, never saved, so
    // none can show during the first TimeShowAds seconds.
    float lastTimeShowAd = 0;
    // Callbacks of the pending requests; a new request replaces them.
    Action onRewardCompleted;
    Action onRewardFailed;
    Action onInterClose;

    // "TimeShowAds" (default 45): least seconds between two interstitials; the remote value
    // "game_time_show_ad" lands here. Read from and written to the store on every access.
    static float TimeShowAds();
    static void SetTimeShowAds(float seconds);

    // The player's answer on personalised ads from the second network, asked once.
    static bool HasConsentAnswer();
    static bool ConsentGranted();  // no answer counts as not granted
    static void SetConsent(bool granted);

    // Always calls `onClose`: after the interstitial closes, or at once when none is shown.
    void ShowInterstitial(Action onClose);
    // False when no video is loaded, and then neither callback is ever called for this request.
    bool ShowRewarded(Action onCompleted, Action onFailed);
    bool IsRewardedReady() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Raised by the SDK's threads, read and cleared by the dispatch.
    struct SdkFlags {
        std::atomic<bool> initialized{false};
        std::atomic<bool> rewardDone{false};
        std::atomic<bool> rewardClose{false};
        std::atomic<bool> interClose{false};
    };

    void Dispatch();
    void HoldPauseWhileOnScreen();
    void OnAdsInitialized();
    void LoadInterstitial();
    void RequestRewardBasedVideo();

    bool duplicate_ = false;
    bool interstitialOnScreen_ = false;  // shown, its close not dispatched yet
    bool videoOnScreen_ = false;         // likewise for the rewarded video
    std::shared_ptr<SdkFlags> flags_ = std::make_shared<SdkFlags>();
    std::shared_ptr<AdNetwork> network_;
    std::unique_ptr<InterstitialAd> interstitial_;  // declared after the network it came from
    RewardedVideo* rewardBasedVideo_ = nullptr;     // the SDK's own, taken once it is ready
};

}  // namespace velmora
