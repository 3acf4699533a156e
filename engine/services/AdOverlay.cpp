/*
 * Runs the countdown and closing rules of one shown ad, and stands in for the viewer when there is
 * no screen. Advance may earn the reward and Close ends the ad; each calls its handler directly,
 * on the caller's thread, and the headless presenter drives both.
 */
#include "engine/services/AdOverlay.hpp"

#include <algorithm>
#include <utility>

namespace velmora {

AdOverlay::AdOverlay(AdKind kind, float countdownSeconds, Handlers handlers)
    : kind_(kind), countdown_(std::max(0.0f, countdownSeconds)), handlers_(std::move(handlers)) {}

float AdOverlay::remainingSeconds() const { return std::max(0.0f, countdown_ - elapsed_); }

bool AdOverlay::canClose() const {
    if (closed_) return false;
    return kind_ == AdKind::RewardedVideo || countdownOver();
}

void AdOverlay::Advance(float realSeconds) {
    if (closed_ || realSeconds <= 0) return;
    // Elapsed time stops at the countdown: 4 seconds into a 5-second ad, Advance(3) gives 5, not
    // 7.
    elapsed_ = std::min(countdown_, elapsed_ + realSeconds);
    if (kind_ == AdKind::RewardedVideo && countdownOver() && !rewardEarned_) {
        rewardEarned_ = true;
        if (handlers_.onRewardEarned) handlers_.onRewardEarned();
    }
}

bool AdOverlay::Close() {
    if (!canClose()) return false;
    // Set before the handler runs, so a Close made from inside it returns false instead of firing
    // it again.
    closed_ = true;
    if (handlers_.onClosed) handlers_.onClosed();
    return true;
}

void HeadlessAdPresenter::Present(std::shared_ptr<AdOverlay> overlay) {
    current_ = std::move(overlay);
    ++presented_;
    if (mode_ == Mode::WatchToEnd) Watch();
}

bool HeadlessAdPresenter::Watch() {
    AdOverlay* overlay = showing();
    if (!overlay) return false;
    // A zero-length countdown still counts as watched to the end.
    overlay->Advance(overlay->remainingSeconds() > 0 ? overlay->remainingSeconds() : 1.0f);
    return overlay->Close();
}

bool HeadlessAdPresenter::Close() {
    AdOverlay* overlay = showing();
    return overlay && overlay->Close();
}

void HeadlessAdPresenter::Advance(float realSeconds) {
    if (AdOverlay* overlay = showing()) overlay->Advance(realSeconds);
}

}  // namespace velmora
