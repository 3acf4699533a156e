/*
 * Turns two kinds of event, a saved screenshot and a purchase credited unasked, into one line of
 * text on a shared banner. Awake subscribes to both, and each handler formats its line and hands
 * it to Show, which starts a countdown that Update runs down until the banner hides. The label and
 * the countdown are shared, so a later notice replaces both the text and the remaining time of an
 * earlier one.
 */
#include "game/ui/UINotice.hpp"

#include <cstdlib>

#include "engine/core/Core.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/services/QNIAP.hpp"
#include "game/ui/NumberText.hpp"

namespace velmora {

namespace {

// The player's home folder reads as "~", so the line stays short enough to read.
std::string ShortPath(const std::filesystem::path& file) {
    const std::string full = file.string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) return full;
    std::string prefix(home);
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // The slash test keeps folders that merely start with the same letters whole: with home
    // /home/me, /home/me/a.png becomes ~/a.png, but /home/mel/a.png stays as it is.
    if (full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0 && full[prefix.size()] == '/')
        return "~" + full.substr(prefix.size());
    return full;
}

}  // namespace

std::string UINotice::ScreenshotLine(const std::filesystem::path& file) { return "Screenshot saved to " + ShortPath(file); }

std::string UINotice::PurchaseLine(const ProductReward& reward) {
    std::string what;
    // Puts a comma before each part except the first, so 5000 gold with ads removed reads "+5,000
    // coins, ads removed".
    const auto add = [&what](std::string part) { what += (what.empty() ? "" : ", ") + std::move(part); };
    if (reward.gold != 0) add("+" + ThousandsText(reward.gold) + " coins");
    if (reward.diamond != 0) add("+" + ThousandsText(reward.diamond) + " diamonds");
    if (reward.removesAds) add("ads removed");
    return "Purchase from an earlier visit credited: " + what;
}

void UINotice::Awake() {
    DontDestroyOnLoad(gameObject());
    // Bound to this notice's life: a notice gone with its engine is never called.
    screenshotSubscription_ = RenderSystem::OnScreenshotSaved.Subscribe(Delegate<std::filesystem::path>(
        *this, [this](std::filesystem::path file) { Show(ScreenshotLine(file), kScreenshotSeconds); }));
    purchaseSubscription_ = QNIAP::OnCreditedUnasked.Subscribe(Delegate<const ProductReward&>(
        *this, [this](const ProductReward& reward) { Show(PurchaseLine(reward), kPurchaseSeconds); }));
}

void UINotice::OnDestroy() {
    RenderSystem::OnScreenshotSaved.Unsubscribe(screenshotSubscription_);
    QNIAP::OnCreditedUnasked.Unsubscribe(purchaseSubscription_);
}

void UINotice::Show(std::string line, float seconds) {
    if (label) label->SetText(std::move(line));
    if (banner) banner->SetActive(true);
    hideIn_ = seconds;
}

// Real time: a paused game still takes screenshots.
void UINotice::Update() {
    if (hideIn_ <= 0) return;
    hideIn_ -= Time::unscaledDeltaTime();
    // Reached once per notice, on the frame the countdown crosses zero; later frames leave at the
    // check above.
    if (hideIn_ <= 0 && banner) banner->SetActive(false);
}

}  // namespace velmora
