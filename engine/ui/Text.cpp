#include "engine/ui/Text.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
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

int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Of a line's size, the height its letters take: capitals and the tails below the line, without
// the font's space between lines.
constexpr float kLetterHeight = 0.8f;
// Canvas pixels: text this large is read by anyone who can read at all, and grows no further.
constexpr float kReadableSize = 64;

}  // namespace

float Text::DrawnSize(const RenderContext& context) const {
    if (text.empty() || fontSize <= 0) return 0;
    const Rect rect = GetComponent<RectTransform>()->rect();
    float fit = fontSize;
    if (shrinkToFit) {
        // As it always was: the whole line box within the rect.
        const Vector2 measured = context.MeasureText(text, fontSize);
        float shrink = 1;
        if (measured.x > 0) shrink = std::min(shrink, rect.width / measured.x);
        if (measured.y > 0) shrink = std::min(shrink, rect.height / measured.y);
        fit = fontSize * std::max(shrink, 0.0f);
        if (fit < fontSize) return fit;
    }
    // Larger text: small print grows, up to a size anyone reads, until its letters meet the
    // rect's sides; titles already that large stay as they are.
    const float wanted = std::min(fontSize * std::max(scale, 1.0f), std::max(fontSize, kReadableSize));
    if (wanted <= fontSize) return fontSize;
    float grown = std::min(wanted, rect.height / (kLetterHeight * static_cast<float>(LineCount(text))));
    // The font's sizes are whole pixels, so a width measured at one size is checked again.
    for (int tries = 0; tries < 4 && grown > fontSize; ++tries) {
        const float width = context.MeasureText(text, grown).x;
        if (width <= rect.width) break;
        grown *= rect.width / width * 0.995f;
    }
    return std::max(grown, fontSize);
}

Rect Text::DrawnBox(const RenderContext& context) const {
    const float size = DrawnSize(context);
    const Rect rect = GetComponent<RectTransform>()->rect();
    const Vector2 extent{context.MeasureText(text, size).x, kLetterHeight * size * static_cast<float>(LineCount(text))};
    const Vector2 at = AnchorPoint(rect, alignment);
    const int index = static_cast<int>(alignment);
    const int column = index % 3, row = index / 3;
    const float left = column == 0 ? at.x : column == 1 ? at.x - extent.x / 2 : at.x - extent.x;
    const float bottom = row == 0 ? at.y - extent.y : row == 1 ? at.y - extent.y / 2 : at.y;
    return {left, bottom, extent.x, extent.y};
}

void Text::Draw(RenderContext& context) {
    if (text.empty() || fontSize <= 0) return;
    const Rect rect = rectTransform().rect();
    const float size = DrawnSize(context);
    const Vector2 at = AnchorPoint(rect, alignment);
    const Color t = tint();
    // Every layer takes the tint and the text's own alpha; the face its colour, opaque.
    const Color multiply{t.r, t.g, t.b, t.a * color.a};
    TextLayer layers[10];
    std::size_t count = 0;
    if (shadowColor.a > 0) layers[count++] = {shadowOffset, shadowColor};
    if (outlineColor.a > 0 && outlineWidth > 0) {
        const float w = outlineWidth;
        for (Vector2 offset : {Vector2{-w, 0}, Vector2{w, 0}, Vector2{0, -w}, Vector2{0, w}, Vector2{-w * 0.7f, -w * 0.7f},
                               Vector2{w * 0.7f, -w * 0.7f}, Vector2{-w * 0.7f, w * 0.7f}, Vector2{w * 0.7f, w * 0.7f}}) {
            layers[count++] = {offset, outlineColor};
        }
    }
    layers[count++] = {{0, 0}, color.WithAlpha(1)};
    context.DrawLayeredText(text, at, size, std::span(layers, count), multiply, alignment);
}

}  // namespace velmora
