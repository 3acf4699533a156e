#pragma once
// A text label: a string drawn in its rect at a pixel size, aligned to a side or corner
// of the rect, with an optional outline and drop shadow for readability over busy art.
// Labels do not catch the pointer unless asked (so a button's label never eats its click).
#include <string>

#include "engine/render/RenderContext.hpp"
#include "engine/ui/Graphic.hpp"

namespace velmora {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;  // line height, canvas pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor = Color::Clear();  // drawn when not clear
    float outlineWidth = 3;
    Color shadowColor = Color::Clear();   // drawn when not clear
    Vector2 shadowOffset{3, -3};
    bool shrinkToFit = false;  // a line wider than the rect is drawn smaller to fit

    // The player's text size (1, 1.25 or 1.5): every label is drawn that much larger as far as
    // its rect has room, and never smaller than its own size (a shrink-to-fit label still fits).
    static inline float scale = 1;

    void SetText(std::string value) { text = std::move(value); }

    // The size the text is drawn at, and the box its letters take in the rect's space (as wide
    // as the widest line, the letters' height for each line, placed by the alignment).
    float DrawnSize(const RenderContext& context) const;
    Rect DrawnBox(const RenderContext& context) const;

    void Draw(RenderContext& context) override;
};

}  // namespace velmora
