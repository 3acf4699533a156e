#pragma once
// The ad network of desktop builds: no real ads, but the same behaviour the game meets on a phone.
// Ads load after a short delay and sometimes there is none to fill the request; a shown ad opens
// a full-screen overlay (see AdOverlay) through the presenter the UI installs; every notification
// arrives on the network's own worker thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/services/AdNetwork.hpp"
#include "engine/services/AdOverlay.hpp"

namespace velmora {

struct AdSettings {
    double fillRate = 1.0;  // share of load requests that get an ad: 0 never, 1 always
    std::chrono::milliseconds loadDelay{500};  // also the time start-up takes
    float interstitialCloseDelay = 3;  // seconds before an interstitial offers its close button
    float rewardedVideoLength = 5;     // seconds a rewarded video must be watched to pay
    std::uint32_t seed = 0;            // of the fill draws; 0 picks one at random
};

class DesktopAdNetwork final : public AdNetwork {
public:
    // Without a presenter, ads are watched to the end at once (HeadlessAdPresenter::WatchToEnd).
    explicit DesktopAdNetwork(AdSettings settings = {}, std::shared_ptr<AdOverlayPresenter> presenter = nullptr);
    ~DesktopAdNetwork() override;

    void SetPresenter(std::shared_ptr<AdOverlayPresenter> presenter);

    void Initialize(std::function<void()> onComplete) override;
    void InitializeSecondNetwork(bool userConsent) override;
    void SetSecondNetworkConsent(bool userConsent) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string adUnitId) override;
    RewardedVideo& rewardedVideo() override;

    bool initialized() const;
    // The consent the second network was given; empty before it was initialized.
    std::optional<bool> secondNetworkConsent() const;
    // Blocks until every pending load and notification has been delivered; for tests and tools.
    void WaitIdle();

    struct Core;

private:
    std::shared_ptr<Core> core_;
    std::unique_ptr<RewardedVideo> rewarded_;
};

}  // namespace velmora
