#pragma once
// A coloured panel: a rect with optional rounded corners, a vertical gradient, an outline
// and a drop shadow, revealed from one side by `fillAmount` (loading bars), with optional
// vector shapes drawn over it (icons). With `drawBackground` off only the shapes draw;
// a fully transparent image still catches the pointer while it is a raycast target.
#include <optional>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/UIShape.hpp"

namespace velmora {

enum class FillOrigin { Left, Right };

class Image : public Graphic {
public:
    float fillAmount = 1;  // 0..1 of the width shown, from `fillOrigin`
    FillOrigin fillOrigin = FillOrigin::Left;
    float cornerRadius = 0;
    std::optional<Color> bottomColor;  // a gradient from `color` at the top to this
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Color shadowColor = Color::Clear();  // drawn when not clear
    Vector2 shadowOffset{0, -8};
    bool drawBackground = true;
    std::vector<UIShape> shapes;

    void Draw(RenderContext& context) override;

private:
    void DrawBody(RenderContext& context, const Rect& rect);
    void DrawShape(RenderContext& context, const Rect& rect, const UIShape& shape);
    // A colour of this image's parts, with the image's alpha and tint applied.
    Color Shade(Color part) const;
};

}  // namespace velmora
