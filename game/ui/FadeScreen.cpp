/*
 * Runs the covers as timed sequences. PlayAnim and both scale covers first restart the panel
 * animation a tenth of the way in, then wait out their time. ChangeScreen chains the two scale
 * covers, so the second starts shrinking from the full size the first one reached.
 */
#include "game/ui/FadeScreen.hpp"

#include "game/core/Motion.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"

namespace velmora {

namespace {
constexpr float kSplashSeconds = 3.05f;
constexpr float kFadePanelStart = 0.1f;  // of the animation's length
constexpr float kSettle = 0.1f;          // seconds after a cover's tween
}  // namespace

void FadeScreen::Start() {
    // The first one to start keeps the shared instance while it is set.
    if (!instance) instance = this;
    if (playOnStart) StartSequence(PlayAnim());
}

void FadeScreen::PlayFadePanel() {
    if (!anim) return;
    anim->ResetToBeginning();
    anim->PlayForward();
    anim->Advance(anim->duration * kFadePanelStart);
}

void FadeScreen::ScaleCover(float t, float from, float to) {
    if (!tween_scale_fade) return;
    tween_scale_fade->SetEnabled(true);
    tween_scale_fade->duration = t;
    tween_scale_fade->from = {from, from, from};
    tween_scale_fade->to = {to, to, to};
    tween_scale_fade->ResetToBeginning();
    tween_scale_fade->PlayForward();
}

Sequence FadeScreen::PlayAnim() {
    PlayFadePanel();
    co_await Wait(kSplashSeconds);
    if (panel_start) panel_start->SetActive(true);
    if (fade) fade->SetActive(false);
}

Sequence FadeScreen::FadeScreenInToOut(float t) {
    t = motion::FadeSeconds(t);
    PlayFadePanel();
    // Needed on every pass, because FadeScreenOutToIn ends by switching this object off and does
    // not switch it on itself.
    if (tween_scale_fade) tween_scale_fade->gameObject().SetActive(true);
    ScaleCover(t, 0, 1);
    co_await Wait(t + kSettle);
}

Sequence FadeScreen::FadeScreenOutToIn(float t) {
    t = motion::FadeSeconds(t);
    PlayFadePanel();
    ScaleCover(t, 1, 0);
    // Waits on the adjusted t, the same time the tween got, so the cover is not switched off
    // mid-shrink.
    co_await Wait(t + kSettle);
    if (tween_scale_fade) tween_scale_fade->gameObject().SetActive(false);
}

Sequence FadeScreen::ChangeScreen(float t) {
    co_await FadeScreenInToOut(t);
    co_await FadeScreenOutToIn(t);
}

}  // namespace velmora
