#include "game/services/QNAD.hpp"
#include "game/services/ServiceInstance.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/AdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/services/QNBridge.hpp"

namespace velmora {

QNAD::QNAD() = default;
QNAD::~QNAD() = default;


namespace {
constexpr const char* kTimeShowAdsKey = "TimeShowAds";
constexpr float kDefaultTimeShowAds = 45;
// -1 not asked yet, 0 denied, 1 granted.
constexpr const char* kConsentKey = "AdConsent";
// The clock is a float of seconds: an interval that has just passed must not read as a hair short.
constexpr double kClockSlack = 1e-4;
// The game stands still while an ad covers it.
constexpr const char* kAdPause = "ad";
}  // namespace

float QNAD::TimeShowAds() { return Prefs::Instance().GetFloat(kTimeShowAdsKey, kDefaultTimeShowAds); }
void QNAD::SetTimeShowAds(float seconds) { Prefs::Instance().SetFloat(kTimeShowAdsKey, seconds); }

bool QNAD::HasConsentAnswer() {
    const int answer = Prefs::Instance().GetInt(kConsentKey, -1);
    return answer == 0 || answer == 1;
}

bool QNAD::ConsentGranted() { return Prefs::Instance().GetInt(kConsentKey, -1) == 1; }

void QNAD::SetConsent(bool granted) {
    Prefs::Instance().SetInt(kConsentKey, granted ? 1 : 0);
    if (instance && instance->network_) instance->network_->SetSecondNetworkConsent(granted);
}

void QNAD::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNAD::Start() {
    if (duplicate_) return;
    network_ = PlatformServices::ads();
    if (!network_) {
        Log::Warning("No advertising service is installed: interstitials are skipped and no rewarded video is offered");
        return;
    }
    network_->Initialize([flags = flags_] { flags->initialized = true; });
    network_->InitializeSecondNetwork(ConsentGranted());
}

void QNAD::OnDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    Time::ReleasePause(kAdPause);
    // The SDK lives on after us: it keeps none of our handlers.
    if (rewardBasedVideo_) rewardBasedVideo_->SetHandlers({});
    if (interstitial_) interstitial_->SetClosedHandler(nullptr);
}

void QNAD::FixedUpdate() {
    if (!duplicate_) Dispatch();
}

// While an ad pauses the game no physics step runs, so its close is dispatched frame by frame.
void QNAD::Update() {
    if (!duplicate_ && Time::isPaused()) Dispatch();
}

void QNAD::HoldPauseWhileOnScreen() {
    if (interstitialOnScreen_ || videoOnScreen_) {
        Time::HoldPause(kAdPause);
    } else {
        Time::ReleasePause(kAdPause);
    }
}

void QNAD::Dispatch() {
    if (flags_->initialized.exchange(false)) OnAdsInitialized();

    if (flags_->rewardClose.exchange(false)) {
        videoOnScreen_ = false;
        HoldPauseWhileOnScreen();
        // Copied first: a callback may well make the next request, which replaces them.
        const Action callback = flags_->rewardDone.exchange(false) ? onRewardCompleted : onRewardFailed;
        if (callback) callback();
        RequestRewardBasedVideo();
    }
    if (flags_->interClose.exchange(false)) {
        interstitialOnScreen_ = false;
        HoldPauseWhileOnScreen();
        const Action callback = onInterClose;
        if (callback) callback();
        LoadInterstitial();
    }
}

void QNAD::OnAdsInitialized() {
    LoadInterstitial();
    rewardBasedVideo_ = &network_->rewardedVideo();
    rewardBasedVideo_->SetHandlers({
        .onRewardEarned = [flags = flags_] { flags->rewardDone = true; },
        .onClosed = [flags = flags_] { flags->rewardClose = true; },
    });
    RequestRewardBasedVideo();
}

void QNAD::LoadInterstitial() {
    if (!network_) return;
    interstitial_ = network_->CreateInterstitial(interstitialID);
    interstitial_->SetClosedHandler([flags = flags_] { flags->interClose = true; });
    interstitial_->Load();
}

void QNAD::RequestRewardBasedVideo() {
    if (rewardBasedVideo_) rewardBasedVideo_->Load(rewardedID);
}

void QNAD::ShowInterstitial(Action onClose) {
    // While one is on screen another cannot show: answer at once, and leave the pending callback
    // and close flag alone so the caller of the one on screen still gets its callback.
    if (interstitialOnScreen_) {
        if (onClose) onClose();
        return;
    }
    onInterClose = std::move(onClose);
    flags_->interClose = false;
    const double now = Time::timeAsDouble();
    const bool intervalPassed = now - lastTimeShowAd + kClockSlack >= TimeShowAds();
    if (QNBridge::AllowShowAd() != 0 && intervalPassed && interstitial_ && interstitial_->IsLoaded()) {
        lastTimeShowAd = static_cast<float>(now);
        interstitialOnScreen_ = true;
        HoldPauseWhileOnScreen();
        interstitial_->Show();
        return;
    }
    const Action callback = onInterClose;
    if (callback) callback();
}

bool QNAD::ShowRewarded(Action onCompleted, Action onFailed) {
    onRewardCompleted = std::move(onCompleted);
    onRewardFailed = std::move(onFailed);
    // The flags of a video still on screen, or closed and not yet dispatched, are kept: cleared,
    // its close would never be dispatched and no next video would ever be requested.
    if (videoOnScreen_) return false;
    flags_->rewardDone = false;
    flags_->rewardClose = false;
    if (!IsRewardedReady()) return false;
    videoOnScreen_ = true;
    HoldPauseWhileOnScreen();
    rewardBasedVideo_->Show();
    return true;
}

bool QNAD::IsRewardedReady() const { return rewardBasedVideo_ && rewardBasedVideo_->IsLoaded(); }

}  // namespace velmora
