#pragma once
// Scales its object's local scale from `from` to `to` (entrances from zero, idle wobbles).
#include "engine/math/Vector.hpp"
#include "engine/tween/Tweener.hpp"

namespace velmora {

class TweenScale : public Tweener {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

    Vector3 value() const;
    void SetValue(Vector3 scale);
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float factor) override;
};

}  // namespace velmora
