/*
 * Asks for ad consent on a card that pops in whenever it is enabled. Allow and decline both go
 * through Answer, which hands the choice to QNAD, while Later only sets a flag in PlayerData.
 * Either path makes ShouldAsk false, and the active check lets only the first tap count.
 */
#include "game/ui/UIAdConsent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenScale.hpp"
#include "game/core/PlayerData.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/ResultScreenParts.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

bool UIAdConsent::ShouldAsk() { return !QNAD::HasConsentAnswer() && !PlayerData::consent_asked_later; }

void UIAdConsent::OnEnable() {
    // Hidden first, so the card grows from zero instead of flashing at full size.
    result_screen::HideForEntrance(tween_panel);
    result_screen::PlayEntrance(tween_panel);
}

void UIAdConsent::OnClickAllow() { Answer(true); }
void UIAdConsent::OnClickNoThanks() { Answer(false); }

void UIAdConsent::OnClickLater() {
    if (!gameObject().activeSelf()) return;
    ui_sounds::Click();
    PlayerData::consent_asked_later = true;
    Log::Info("ads: the player will answer the question later");
    gameObject().SetActive(false);
}

void UIAdConsent::Answer(bool granted) {
    // The card goes at once; a second tap in the same frame must not answer again.
    if (!gameObject().activeSelf()) return;
    ui_sounds::Click();
    QNAD::SetConsent(granted);
    Log::Info("ads: the player ", granted ? "allowed" : "declined", " ads picked for them");
    gameObject().SetActive(false);
}

}  // namespace velmora
