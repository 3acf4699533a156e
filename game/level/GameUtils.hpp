#pragma once
// The half-size of what the main camera shows, and the colour the hero's arrows trail.
#include "engine/math/Vector.hpp"

namespace velmora {

class GameUtils {
public:
    static constexpr Color BlueTeam = Color::FromBytes(19, 46, 163, 255);

    // (half width, half height) of the main camera's view in world units; without a camera,
    // those of the default view.
    static Vector2 GetScreenWorldSize();
};

}  // namespace velmora
