#pragma once
// One guide line: a row of dots predicting an arrow's flight, each dot 0.02 s of flight
// after the one before; they shrink and fade towards the far end.
#include <vector>

#include "engine/core/Core.hpp"

namespace velmora {

class GuideLineDrawer : public Component {
public:
    static constexpr int kHiddenDots = 20;       // how many dots HideShootLine puts away
    static constexpr float kDotInterval = 0.02f; // seconds of flight between two dots

    std::vector<Ref<Transform>> dots;  // at least 20

    void Start() override;
    void ShowShootLine(Vector2 dir, Vector2 start, float maxVelocity, float multiplier, int length);
    void HideShootLine();
};

}  // namespace velmora
