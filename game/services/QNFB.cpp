#include "game/services/QNFB.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/PlatformServices.hpp"

namespace velmora {

void QNFB::Start() {
    sdk_ = PlatformServices::social();
    if (!sdk_) {
        Log::Warning("No social-network SDK is installed");
        return;
    }
    if (sdk_->IsInitialized()) {
        sdk_->ActivateApp();
        return;
    }
    sdk_->Init(
        kLocale, [notices = notices_](bool shown) { notices->shown = shown ? 1 : 0; },
        [notices = notices_] { notices->initDone = true; });
}

void QNFB::Update() {
    if (notices_->initDone.exchange(false)) InitCallback();
    if (const int shown = notices_->shown.exchange(-1); shown >= 0) OnHideUnity(shown == 1);
}

void QNFB::OnDestroy() {
    // A cover that never lifted must not keep the game paused after the SDK's screen has gone.
    Time::ReleasePause(kPauseHolder);
}

void QNFB::InitCallback() {
    if (sdk_ && sdk_->IsInitialized()) {
        sdk_->ActivateApp();
    } else {
        Log::Error("The social-network SDK failed to initialize");
    }
}

// Through the game's pause holders, so the SDK's cover neither ends a pause held by someone else
// (a modal card, an ad) nor is ended by theirs.
void QNFB::OnHideUnity(bool isGameShown) {
    if (isGameShown) {
        Time::ReleasePause(kPauseHolder);
    } else {
        Time::HoldPause(kPauseHolder);
    }
}

}  // namespace velmora
