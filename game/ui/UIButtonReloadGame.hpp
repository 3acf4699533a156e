#pragma once
// The level's own reload button: starts the level again after a short beat, hiding the result
// screens.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class GameObject;

class UIButtonReloadGame : public Component {
public:
    Ref<GameObject> win;
    Ref<GameObject> lose;

    // Reloads the active scene 0.5 s later.
    void ReloadGameRecent();

private:
    Sequence Reload();
};

}  // namespace velmora
