/*
 * Looks up and caches the element's RectTransform, multiplies the colour by the tint and tests
 * hits against the rect. rectTransform() adds a missing rect, but the const lookup behind HitTest
 * does not, so an element without one cannot be hit.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

RectTransform& Graphic::rectTransform() {
    if (RectTransform* known = rect_.get()) return *known;
    RectTransform* found = GetComponent<RectTransform>();
    if (found == nullptr) found = &gameObject().AddComponent<RectTransform>();
    rect_ = Ref<RectTransform>(found);
    return *found;
}

const RectTransform* Graphic::rectTransformIfAny() const {
    if (RectTransform* known = rect_.get()) return known;
    // While there is no rect the cache stays empty, so the search repeats on each call until one
    // exists.
    RectTransform* found = GetComponent<RectTransform>();
    rect_ = Ref<RectTransform>(found);
    return found;
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

bool Graphic::HitTest(Vector2 local) const {
    const RectTransform* rect = rectTransformIfAny();
    return rect != nullptr && rect->ContainsLocal(local);
}

}  // namespace velmora
