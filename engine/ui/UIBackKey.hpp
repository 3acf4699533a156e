#pragma once
// Esc (and the phone's back key) as the back button. Every screen and card that can be left
// carries one; the one shown last among those showing acts, so a card over a screen takes Esc
// before the screen under it, and closing the card hands Esc back to the screen.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class UIBackKey : public Component {
public:
    Event<> onBack;  // what Esc does while this holder is on top

    // Gives one press of the back key to the holder on top; false when none is showing.
    static bool Press();
    // The holder that takes the next press, if any.
    static UIBackKey* Top();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Ref<UIBackKey>>& Showing();
};

}  // namespace velmora
