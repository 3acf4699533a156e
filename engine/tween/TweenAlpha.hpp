#pragma once
// Fades an opacity from `from` to `to`. The target is the AlphaTarget set with SetTarget,
// or else the first component on the same object that is one (a UI image or text, or a
// renderer adapter). Without a target the tween runs and writes nothing.
#include "engine/core/Ref.hpp"
#include "engine/tween/AlphaTarget.hpp"
#include "engine/tween/Tweener.hpp"

namespace velmora {

class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;

    // `target` must be a component that implements AlphaTarget.
    void SetTarget(Component& target);
    AlphaTarget* target() const;

    float value() const;
    void SetValue(float alpha);
    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

protected:
    void OnUpdate(float factor) override;

private:
    Ref<Component> target_;
};

}  // namespace velmora
