#pragma once
// Base of the UI elements that draw (images, text labels): a colour whose alpha a tween can
// fade, and whether the element catches the pointer. It draws in its own rect's space
// (canvas pixels, the pivot at the origin); the canvas sets the matrix.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/AlphaTarget.hpp"

namespace velmora {

class RenderContext;
class RectTransform;

class Graphic : public Component, public AlphaTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // catches pointer events even when fully transparent

    float alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // The element's rect, added on first use if the object has none yet.
    RectTransform& rectTransform();
    const RectTransform* rectTransformIfAny() const;

    // A multiplier a Button puts over the colour (pressed, hover, disabled looks).
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const;

    // Draws in the rect's own space with the model matrix already set.
    virtual void Draw(RenderContext& context) = 0;
    // Whether a point of the rect's own space hits the element (default: inside the rect).
    virtual bool HitTest(Vector2 local) const;

private:
    mutable Ref<RectTransform> rect_;
    Color tint_ = Color::White();
};

}  // namespace velmora
