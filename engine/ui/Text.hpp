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

    void SetText(std::string value) { text = std::move(value); }

    void Draw(RenderContext& context) override;
};

}  // namespace velmora
