#pragma once
// How an outfit looks in the shop: the stickman in the outfit's skin, standing in the first frame
// of his idle pose, with the arrow he shoots laid across below him, both fitted to the element's
// rect. The shop builder hands it the skin name and the arrow's art.
#include <string>
#include <vector>

#include "engine/anim/Skeleton.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/ui/Graphic.hpp"

namespace velmora {

class UIOutfitLook : public Graphic {
public:
    UIOutfitLook() { raycastTarget = false; }

    std::string skin;  // of the stickman rig, e.g. "outfit 3"
    ShapeList arrow;   // in world units, nose towards +x; empty: none drawn
    Color shade = Color::White();  // multiplies the figure (a locked outfit is drawn darker)

    void Draw(RenderContext& context) override;

private:
    void EnsurePosed();

    Skeleton skeleton_;
    std::string posedSkin_;
    bool posed_ = false;
    std::vector<Vector2> scratch_;
    ShapePainter arrowPainter_;
};

}  // namespace velmora
