#pragma once
// What the game needs from an advertising SDK: start-up, interstitials and the rewarded video.
// Every handler may be called on a thread other than the main thread; callers only record what
// they are told there and act on it from their own per-frame or per-step polling.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

// One full-screen ad between two screens; a new object is made for each ad.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void SetClosedHandler(std::function<void()> onClosed) = 0;
    // A plain request: no targeting, no extras.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The SDK's one rewarded-video object, reloaded for each video.
class RewardedVideo {
public:
    struct Handlers {
        std::function<void()> onRewardEarned;
        std::function<void()> onClosed;
    };

    virtual ~RewardedVideo() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Load(std::string_view adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // The second network shows personalised ads only with the player's consent, so it is always
    // passed explicitly; no answer from the player must be passed as false.
    virtual void InitializeSecondNetwork(bool userConsent) = 0;
    virtual void SetSecondNetworkConsent(bool userConsent) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) = 0;
    virtual RewardedVideo& rewardedVideo() = 0;
};

}  // namespace velmora
