#pragma once
// Moves its object's local position from `from` to `to`. UI elements place themselves by
// their local position in canvas units, so the same tween slides panels and buttons.
#include "engine/math/Vector.hpp"
#include "engine/tween/Tweener.hpp"

namespace velmora {

class TweenPosition : public Tweener {
public:
    Vector3 from{};
    Vector3 to{};

    Vector3 value() const;
    void SetValue(Vector3 position);
    // The current position becomes both ends (what a freshly added tween starts with).
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float factor) override;
};

}  // namespace velmora
