/*
 * Shows a banner whenever the render system reports a saved screenshot, and counts it down in
 * Update.
 */
#include "game/ui/UIScreenshotNotice.hpp"

#include "engine/core/Core.hpp"
#include "engine/render/RenderSystem.hpp"

namespace velmora {

void UIScreenshotNotice::Awake() {
    DontDestroyOnLoad(gameObject());
    subscription_ = RenderSystem::OnScreenshotSaved.Subscribe([this](std::filesystem::path) { Show(); });
}

// The subscribed callback holds this object's pointer, so it must not outlast it.
void UIScreenshotNotice::OnDestroy() { RenderSystem::OnScreenshotSaved.Unsubscribe(subscription_); }

void UIScreenshotNotice::Show() {
    if (banner) banner->SetActive(true);
    // Another screenshot during the countdown restarts the full 1.6 seconds.
    hideIn_ = kShownSeconds;
}

// Real time: a paused game still takes screenshots.
void UIScreenshotNotice::Update() {
    if (hideIn_ <= 0) return;
    hideIn_ -= Time::unscaledDeltaTime();
    if (hideIn_ <= 0 && banner) banner->SetActive(false);
}

}  // namespace velmora
