#include "game/services/QNBridge.hpp"
#include "game/services/ServiceInstance.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNFA.hpp"

namespace velmora {

namespace {
constexpr const char* kCanShowAdKey = "CanShowAd";
}

int QNBridge::AllowShowAd() { return Prefs::Instance().GetInt(kCanShowAdKey, 1); }
void QNBridge::SetAllowShowAd(int value) { Prefs::Instance().SetInt(kCanShowAdKey, value); }

void QNBridge::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNBridge::Start() {
    if (duplicate_) return;
    Engine::Instance().SetTargetFrameRate(60);
}

void QNBridge::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void QNBridge::ShowInterstitial(Action onClose) {
    if (QNAD* ads = QNAD::instance) return ads->ShowInterstitial(std::move(onClose));
    // Without an advertising service there is nothing to wait for.
    if (onClose) onClose();
}

bool QNBridge::ShowRewarded(Action onDone, Action onFailed) {
    if (QNAD* ads = QNAD::instance) return ads->ShowRewarded(std::move(onDone), std::move(onFailed));
    return false;
}

// Purchases, sharing and rating need the store and share services; until one of them runs, a
// request is refused with a log line and no callback, as a failed purchase would be.
void QNBridge::Share() { Log::Warning("Sharing is not available: no share service is running"); }

void QNBridge::PurchaseIAP(const std::string& sku, Action /*onDone*/) {
    Log::Warning("Purchase of ", sku, " is not available: no store service is running");
}

void QNBridge::RestorePurchase() { Log::Warning("Restoring purchases is not available: no store service is running"); }

void QNBridge::RateGame() { Log::Warning("Rating is not available: no store page link is set up"); }

void QNBridge::LogGameEvent(std::string_view gameEvent) {
    if (QNFA* analytics = QNFA::instance) return analytics->LogGameEvent(gameEvent);
    Log::Warning("Analytics event ", gameEvent, " dropped: no analytics service is running");
}

}  // namespace velmora
