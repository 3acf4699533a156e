#pragma once
// The idle wobble of a menu decoration, drawn afresh for each object so no two move alike:
// `WingAnimation` breathes its scale and drifts its position a little; `WingAnimation2` rocks
// it about its resting angle. The tweens sit on the same object.
#include "engine/core/Component.hpp"

namespace velmora {

class WingAnimation : public Component {
public:
    void Start() override;
};

class WingAnimation2 : public Component {
public:
    void Start() override;
};

}  // namespace velmora
