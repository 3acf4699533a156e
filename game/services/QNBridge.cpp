/*
 * Forwards each request to the service component that handles it, found through that service's
 * static instance at the moment of the call, so a service may come or go between two calls. When
 * it is absent, the ad calls answer their caller directly, while the others only log a warning.
 * The ad-removal setting lives in Prefs and needs no live component.
 */
#include "game/services/QNBridge.hpp"
#include "game/services/ServiceInstance.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "game/services/QNAD.hpp"
#include "game/services/QNFA.hpp"
#include "game/services/QNIAP.hpp"
#include "game/services/QNSO.hpp"

namespace velmora {

namespace {
constexpr const char* kCanShowAdKey = "CanShowAd";
}

// With nothing stored this reads 1. QNAD::ShowInterstitial shows nothing while it is 0; rewarded
// videos do not consult it.
int QNBridge::AllowShowAd() { return Prefs::Instance().GetInt(kCanShowAdKey, 1); }
void QNBridge::SetAllowShowAd(int value) { Prefs::Instance().SetInt(kCanShowAdKey, value); }

void QNBridge::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNBridge::Start() {
    if (duplicate_) return;
    Engine::Instance().SetTargetFrameRate(60);
}

void QNBridge::OnDestroy() {
    // A duplicate gets here too when it is destroyed; the comparison keeps it from clearing the
    // reference to the instance in use.
    if (instance.get() == this) instance.reset();
}

void QNBridge::ShowInterstitial(Action onClose) {
    if (QNAD* ads = QNAD::instance) return ads->ShowInterstitial(std::move(onClose));
    // Without an advertising service there is nothing to wait for.
    if (onClose) onClose();
}

bool QNBridge::ShowRewarded(Action onDone, Action onFailed) {
    if (QNAD* ads = QNAD::instance) return ads->ShowRewarded(std::move(onDone), std::move(onFailed));
    // Neither callback runs here, so the false result is the caller's only sign that no video will
    // play.
    return false;
}

// Without the purchase or share service, a request is refused with a log line and no callback,
// as a failed purchase would be.
void QNBridge::Share() {
    if (QNSO* share = QNSO::instance) return share->Share();
    Log::Warning("Sharing is not available: no share service is running");
}

void QNBridge::PurchaseIAP(const std::string& sku, Action onDone) {
    if (QNIAP* store = QNIAP::instance) return store->BuyProduct(sku, std::move(onDone));
    Log::Warning("Purchase of ", sku, " is not available: no store service is running");
}

void QNBridge::RestorePurchase() {
    if (QNIAP* store = QNIAP::instance) return store->RestorePurchases();
    Log::Warning("Restoring purchases is not available: no store service is running");
}

void QNBridge::RateGame() {
    if (QNSO* share = QNSO::instance) return share->Rate();
    Log::Warning("Rating is not available: no store page link is set up");
}

void QNBridge::LogGameEvent(std::string_view gameEvent, const EventParameters& parameters) {
    if (QNFA* analytics = QNFA::instance) return analytics->LogGameEvent(gameEvent, parameters);
    Log::Warning("Analytics event ", gameEvent, " dropped: no analytics service is running");
}

}  // namespace velmora
