/*
 * Draws a label in layers, back to front: shadow, outline copies, then the text itself. All of
 * them share one anchor point and one size, which is settled first when shrinking is on.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>

#include "engine/ui/RectTransform.hpp"

namespace velmora {
namespace {

// The point of the rect that the text's anchor sits on.
Vector2 AnchorPoint(const Rect& rect, TextAnchor anchor) {
    // Relies on the anchors being numbered row by row: index 5 gives column 2, row 1, so the right
    // edge at middle height. With y up, row 0 takes yMax.
    const int index = static_cast<int>(anchor);
    const int column = index % 3, row = index / 3;  // rows: upper, middle, lower
    const float x = column == 0 ? rect.xMin() : column == 1 ? rect.center().x : rect.xMax();
    const float y = row == 0 ? rect.yMax() : row == 1 ? rect.center().y : rect.yMin();
    return {x, y};
}

}  // namespace

void Text::Draw(RenderContext& context) {
    if (text.empty() || fontSize <= 0) return;
    const Rect rect = rectTransform().rect();
    float size = fontSize;
    if (shrinkToFit) {
        const Vector2 measured = context.MeasureText(text, size);
        // Starting from 1 means text can shrink but not grow: 400 measured in a 200 wide rect
        // turns size 40 into 20.
        float scale = 1;
        if (measured.x > 0) scale = std::min(scale, rect.width / measured.x);
        if (measured.y > 0) scale = std::min(scale, rect.height / measured.y);
        size *= std::max(scale, 0.0f);
    }
    const Vector2 at = AnchorPoint(rect, alignment);
    const Color t = tint();
    // The label's own alpha is multiplied in so that shadow and outline fade together with the
    // text.
    const auto shade = [&](Color c) { return Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * color.a}; };

    if (shadowColor.a > 0) context.DrawText(text, at + shadowOffset, size, shade(shadowColor), alignment);
    if (outlineColor.a > 0 && outlineWidth > 0) {
        // Diagonal copies use 0.7 of the width on each axis, which keeps them about as far out as
        // the straight ones: 2.1 and 2.1 for a width of 3.
        const float w = outlineWidth;
        const Vector2 offsets[] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-w * 0.7f, -w * 0.7f},
                                   {w * 0.7f, -w * 0.7f}, {-w * 0.7f, w * 0.7f}, {w * 0.7f, w * 0.7f}};
        for (Vector2 offset : offsets) context.DrawText(text, at + offset, size, shade(outlineColor), alignment);
    }
    context.DrawText(text, at, size, drawColor(), alignment);
}

}  // namespace velmora
