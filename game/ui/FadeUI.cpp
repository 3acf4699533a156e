#include "game/ui/FadeUI.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

namespace velmora {

Image* FadeUI::target() {
    if (!image) image = GetComponent<Image>();
    return image.get();
}

void FadeUI::SetRange(float range) {
    cutoutRange = range;
    Image* drawn = target();
    if (!drawn) return;
    const float half = 0.5f * std::clamp(range, 0.0f, 1.0f);
    // In the image's unit square: each shutter covers `half` of the width, its inner edge
    // slanted a little so the two meet as a closing seam rather than as a flat wall.
    const float slant = 0.04f;
    const Color cover = drawn->color;
    drawn->drawBackground = false;
    drawn->shapes = {
        UIShape::Polygon({{-0.5f, -0.5f}, {-0.5f + half + slant, -0.5f}, {-0.5f + half - slant, 0.5f}, {-0.5f, 0.5f}},
                         cover),
        UIShape::Polygon({{0.5f - half + slant, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f - half - slant, 0.5f}},
                         cover),
    };
    if (range >= 1) drawn->drawBackground = true;  // no seam left at full cover
    // Off and on again so the image is drawn from the new shapes; off for a clear screen.
    drawn->SetEnabled(false);
    drawn->SetEnabled(range > 0);
}

}  // namespace velmora
