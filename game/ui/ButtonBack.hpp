#pragma once
// A way back to the start of the game from a level: the click, then the scene "menu" at once.
#include "engine/core/Component.hpp"

namespace velmora {

class ButtonBack : public Component {
public:
    void LoadStartScene();
};

}  // namespace velmora
