#pragma once
// The one question about ads and analytics a player is asked, at the first start: may the second
// ad network show ads picked for them, and may the game send how its levels go? A small card that
// catches clicks on itself only; the answer is stored through QNAD::SetConsent (which also tells
// the network) and the card goes. Esc is "ask me later": the card goes for this run and comes back
// at the next launch, until answered. Until the player answers, ads are not personalised and no
// analytics leave the device. The settings card changes the answer at any time.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Button;
class TweenScale;

class UIAdConsent : public Component {
public:
    Ref<TweenScale> tween_panel;  // the card's pop-in
    Ref<Button> allowButton;
    Ref<Button> declineButton;

    // Whether to ask now: the player has never answered, and has not put it off in this run.
    static bool ShouldAsk();

    void OnEnable() override;

    void OnClickAllow();
    void OnClickNoThanks();
    void OnClickLater();  // Esc

private:
    void Answer(bool granted);
};

}  // namespace velmora
