#pragma once
// The small "Quit?" card over the start screen: leave the game, or stay.
#include "engine/core/Component.hpp"

namespace velmora {

class UIQuitGame : public Component {
public:
    void OnClickQuit();
    void OnClickStay();
};

}  // namespace velmora
