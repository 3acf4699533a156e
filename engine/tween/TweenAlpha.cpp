/*
 * Finds its target afresh on each read and write: the explicitly set component first, otherwise an
 * AlphaTarget on the same object. The blend is not clamped, so an overshooting curve can write
 * opacities beyond both ends.
 */
#include "engine/tween/TweenAlpha.hpp"

#include <cassert>

#include "engine/core/GameObject.hpp"

namespace velmora {

void TweenAlpha::SetTarget(Component& target) {
    assert(dynamic_cast<AlphaTarget*>(&target) && "an alpha tween's target must be an AlphaTarget");
    target_ = Ref<Component>(&target);
}

AlphaTarget* TweenAlpha::target() const {
    if (Component* chosen = target_.get()) return dynamic_cast<AlphaTarget*>(chosen);
    return GetComponent<AlphaTarget>();
}

float TweenAlpha::value() const {
    const AlphaTarget* t = target();
    // Without a target the value reads as opaque, so capturing an end then stores 1.
    return t ? t->alpha() : 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (AlphaTarget* t = target()) t->SetAlpha(alpha);
}

void TweenAlpha::OnUpdate(float factor) { SetValue(from + (to - from) * factor); }

}  // namespace velmora
