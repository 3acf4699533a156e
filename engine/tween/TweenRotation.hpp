#pragma once
// Turns its object's local Euler angles (degrees) from `from` to `to`, each axis on its
// own, so (0, 0, -1) -> (0, 0, 1) rocks by two degrees and (90, 0, 0) -> 0 swings a
// button in from edge-on. Angles are not wrapped: 0 -> 360 is a full turn.
#include "engine/math/Vector.hpp"
#include "engine/tween/Tweener.hpp"

namespace velmora {

class TweenRotation : public Tweener {
public:
    Vector3 from{};
    Vector3 to{};

    Vector3 value() const;
    void SetValue(Vector3 eulerAngles);
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float factor) override;
};

}  // namespace velmora
