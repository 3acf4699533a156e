#pragma once
// The one question about ads a player is asked, at the first start: may the second ad network
// show ads picked for them? A small card that catches clicks on itself only; the answer is stored
// through QNAD::SetConsent (which also tells the network) and the card goes. Until the player
// answers, ads are not personalised.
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

    // Whether the question is still open: the player has never answered it.
    static bool ShouldAsk();

    void OnEnable() override;

    void OnClickAllow();
    void OnClickNoThanks();

private:
    void Answer(bool granted);
};

}  // namespace velmora
