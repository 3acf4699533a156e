#pragma once
// A screen of the menu that is on its way: a card saying so and a way back to the start
// screen, so a button to it is never a dead one.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;

class UIComingSoon : public Component {
public:
    Ref<GameObject> start_game;

    void OnClickBack();
};

}  // namespace velmora
