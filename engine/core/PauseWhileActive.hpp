#pragma once
// Holds the game paused while its object is active: put it on a modal card, and time stands
// still behind the card from the moment it shows until it hides or goes.
#include <string>

#include "engine/core/Component.hpp"

namespace velmora {

class PauseWhileActive : public Component {
public:
    std::string holder = "modal card";  // the name the pause is held by

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string held_;  // the name actually held, should `holder` change meanwhile
};

}  // namespace velmora
