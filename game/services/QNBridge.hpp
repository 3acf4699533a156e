#pragma once
// The one door from the game to the outside services: screens ask the facade for ads, purchases,
// sharing and analytics, and never talk to an SDK themselves. A single instance that survives
// scene loads; a later copy destroys its own object.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/services/Analytics.hpp"

namespace velmora {

class QNBridge : public Component {
public:
    static inline Ref<QNBridge> instance;

    // "CanShowAd" (default 1): 0 once the player bought the removal of interstitials. Read from
    // and written to the store on every access.
    static int AllowShowAd();
    static void SetAllowShowAd(int value);

    void ShowInterstitial(Action onClose);
    bool ShowRewarded(Action onDone, Action onFailed = {});
    void Share();
    void PurchaseIAP(const std::string& sku, Action onDone);
    void RestorePurchase();
    void RateGame();
    void LogGameEvent(std::string_view gameEvent, const EventParameters& parameters = {});

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;
};

}  // namespace velmora
